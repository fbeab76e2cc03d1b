#pragma once

#include "ReadFailure.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CInflateBudget;

// Something that holds class files under names: a zip archive or jmod, a JDK
// runtime image, a folder. Every kind is untrusted input: reads are bounded, and
// nothing here throws but std::bad_alloc.
class CEntrySource
{
public:
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    // A class file is far below this; an entry larger than it is refused as hostile.
    static constexpr std::uint64_t kMaxEntrySize = std::uint64_t{64} << 20;

    // Why a read fails once the budget is spent.
    static constexpr const char* kBudgetReason = "the archive inflates to more than its budget";

    virtual ~CEntrySource() = default;

    // The names of the class entries ("org/example/A.class",
    // "java.base/java/lang/String.class"), in the source's order: an archive's
    // central-directory order; byte order of the whole name for images and folders.
    // Two entries may have the same name; each is read on its own.
    const std::vector<std::string>& Entries() const { return m_entries; }

    // Reads the bytes of Entries()[index]. False, with bytes empty and pReason
    // set, when the entry cannot be read (too large, corrupt, the source's budget
    // spent, a read error).
    virtual bool Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason) = 0;

    // When Entries()[index] was last changed, in seconds since the epoch, as the source
    // records it (an archive entry's time, a file's, a runtime image's own); 0 for a
    // source that records none.
    virtual std::int64_t ModifiedTime(std::size_t index) const
    {
        (void)index;
        return 0;
    }

    // The index in Entries() of the first entry called name; kNoEntry when there is none.
    virtual std::size_t Find(std::string_view name) const
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i] == name)
                return i;
        return kNoEntry;
    }

    // True once everything the source may inflate has been inflated: every later
    // Read fails, so a caller stops instead of failing once per entry.
    virtual bool BudgetSpent() const { return false; }

    // Another reader of the same entries, which another thread may use at the same
    // time as this one. It takes what it inflates from budget, or, when budget is
    // null, from this one's. Null when the source cannot give one.
    virtual std::unique_ptr<CEntrySource> OpenAnother(std::shared_ptr<CInflateBudget> budget = nullptr) const
    {
        (void)budget;
        return nullptr;
    }
    // What everything read from the source may inflate in all; 0 for a source without a bound.
    virtual std::uint64_t TotalBudget() const { return 0; }
    // What the last Read took from the budget, whether it succeeded or not.
    std::uint64_t LastCharge() const { return m_lastCharge; }
    // True when the last Read was refused for the spent budget (its reason is kBudgetReason).
    bool LastReadOverBudget() const { return m_bLastOverBudget; }

protected:
    // Fails a read for the spent budget.
    bool FailOverBudget(std::string* pReason)
    {
        m_bLastOverBudget = true;
        return Fail(pReason, kBudgetReason);
    }

    std::vector<std::string> m_entries;
    std::uint64_t m_lastCharge = 0;
    bool m_bLastOverBudget = false;
};
