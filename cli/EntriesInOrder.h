#pragma once

#include "ClassRead.h"
#include "EntrySource.h"
#include "InflateBudget.h"
#include "OrderedReadAhead.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

// Reads a source's entries 0 to count - 1 and hands each over in order, ahead on
// the run's readers where it has any (pool may be null), each reader with a handle of its own
// and one inflate budget between them all. The readers begin as soon as this is made
// (where the source was opened: ahead of the writer, when a reader opened it), and the
// writer takes the entries over in Emit. Readers running ahead can spend the budget
// before an entry's turn, where one thread reading in order would not have: from the
// first entry refused so, the rest is read in order on a handle given what the entries
// before it left of the budget, so what is handed over is always what one thread gives.
//
// read(source, k, ahead) makes the item of entry k from that source, ahead on a reader
// thread or in its turn; its charge is set here. It must stay valid, as entries must,
// until the entries are handed over.
template <std::derived_from<SClassRead> Item, class Read>
class CEntriesInOrder
{
public:
    // place: where the entries stand among the run's jobs (see CReaderPool::Push).
    CEntriesInOrder(CEntrySource& entries, std::size_t count, CReaderPool* pool, Read read,
                    std::optional<CReaderPool::SPlace> place, std::size_t aheadLimit)
        : m_entries(entries), m_count(count), m_read(std::move(read))
    {
        if (!pool || pool->Readers() == 0 || count < 2)
            return;
        // The handle that shows readers can be had goes to the first of them, not to waste:
        // another reader of an archive costs a copy of its listing at least.
        m_firstReader = entries.OpenAnother();
        if (!m_firstReader)
            return;
        m_ahead.emplace(*pool, count, static_cast<std::size_t>(-1), aheadLimit);
        const bool started = m_ahead->Start(
            [this] { return m_firstTaken.exchange(true) ? m_entries.OpenAnother() : std::move(m_firstReader); },
            [this](std::unique_ptr<CEntrySource>& reader, std::size_t k) {
                if (reader)
                    return ReadFrom(*reader, k, true);
                Item item;
                item.bInTurn = true;
                return item;
            },
            [this](std::size_t k) { return ReadFrom(m_entries, k, false); }, place);
        if (!started)
            m_ahead.reset();
    }
    CEntriesInOrder(const CEntriesInOrder&) = delete;
    CEntriesInOrder& operator=(const CEntriesInOrder&) = delete;

    // Hands every entry over in order on the calling thread, once; emit(k, item) returns false to stop.
    template <class Give>
    void Emit(Give emit)
    {
        std::size_t first = 0;
        if (m_ahead) {
            std::uint64_t taken = 0;
            bool fellBack = false;
            m_ahead->Drain([&](std::size_t k, Item& item) {
                if (item.outcome == SClassRead::outcomeBudgetSpent) {
                    first = k;
                    fellBack = true;
                    return false;
                }
                taken += item.charge;
                return emit(k, item);
            });
            if (!fellBack)
                return;
            const std::uint64_t total = m_entries.TotalBudget();
            const auto rest = m_entries.OpenAnother(std::make_shared<CInflateBudget>(total > taken ? total - taken : 0));
            // Without a handle of its own the rest is read on the first one, whose budget the readers spent.
            CEntrySource& inTurn = rest ? *rest : m_entries;
            for (std::size_t k = first; k < m_count; ++k) {
                Item item = ReadFrom(inTurn, k, false);
                if (!emit(k, item))
                    break;
            }
            return;
        }
        for (std::size_t k = first; k < m_count; ++k) {
            Item item = ReadFrom(m_entries, k, false);
            if (!emit(k, item))
                break;
        }
    }

private:
    Item ReadFrom(CEntrySource& source, std::size_t k, bool ahead)
    {
        Item item = m_read(source, k, ahead);
        item.charge = source.LastCharge();
        return item;
    }

    CEntrySource& m_entries;
    std::size_t m_count;
    Read m_read;
    std::unique_ptr<CEntrySource> m_firstReader;
    std::atomic<bool> m_firstTaken = false;
    // Last: ended (every reader out of it) before what its readers use goes.
    std::optional<COrderedReadAhead<Item>> m_ahead;
};
