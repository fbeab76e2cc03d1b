#pragma once

#include "EntrySource.h"
#include "RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CInflateBudget;

// The runtime image every JDK since 9 keeps as lib/modules (a "jimage"): a
// header, a hash table of locations, a string table, then the resources, some
// stored compressed by jlink (zip, string sharing, or both stacked). Its entries
// are the class resources as "java.base/java/lang/String.class". Only the index
// is held in memory; resources are read from the file when asked for.
class CRuntimeImage : public CEntrySource
{
public:
    CRuntimeImage();
    ~CRuntimeImage() override;

    // True when head starts with an image's magic, in either byte order.
    static bool HasMagic(const std::uint8_t* head, std::size_t size);

    // Opens the image at path, or the image held in bytes, and lists its class
    // entries. False, with pReason set, when the file cannot be read ("No such
    // file or directory", "Not a regular file"), is no image ("not a runtime
    // image (bad magic)") or its index is damaged ("broken runtime image: ...",
    // naming the table and the slot or offset).
    bool Open(const std::string& path, std::string* pReason = nullptr);
    // The same for a file already open; the image keeps its own handle on it.
    bool Open(const CRegularFile& file, std::string* pReason = nullptr);
    bool OpenBuffer(std::vector<std::uint8_t> bytes, std::string* pReason = nullptr);
    void Close();

    // False for a resource past the end of the file, too large, badly
    // compressed or unpacking to another size than its headers declare, or once
    // the image has inflated its budget; every byte a compression stage
    // declares is charged to the budget before it runs, whatever comes of it.
    bool Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason = nullptr) override;
    // The image file's time, for every entry.
    std::int64_t ModifiedTime(std::size_t index) const override;
    std::size_t Find(std::string_view name) const override;
    bool BudgetSpent() const override;
    // Another reader of the same image, for another thread, sharing this one's index and budget.
    std::unique_ptr<CEntrySource> OpenAnother(std::shared_ptr<CInflateBudget> budget = nullptr) const override;
    std::uint64_t TotalBudget() const override { return m_totalBudget; }

private:
    struct SImage;

    bool Load(std::shared_ptr<SImage> image, std::string* pReason);
    bool Decompress(std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t>& bytes,
                    std::string* pReason);

    // The file (or buffer) and its index, read once and never changed after.
    std::shared_ptr<const SImage> m_pImage;
    std::shared_ptr<CInflateBudget> m_pBudget;
    std::uint64_t m_totalBudget = 0;
};
