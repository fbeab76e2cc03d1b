#pragma once

#include "ClassRead.h"
#include "EntrySource.h"
#include "InflateBudget.h"
#include "OrderedReadAhead.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// Reads a source's entries 0 to count - 1 and hands each over in order, ahead on
// the run's readers where it has any (pool may be null), each reader with a handle of its own
// and one inflate budget between them all. Readers running ahead can spend the budget
// before an entry's turn, where one thread reading in order would not have: from the
// first entry refused so, the rest is read in order on a handle given what the entries
// before it left of the budget, so what is handed over is always what one thread gives.
//
// read(source, k, ahead) makes the item of entry k from that source, ahead on a reader
// thread or in its turn; its charge is set here. emit(k, item) returns false to stop.
template <std::derived_from<SClassRead> Item, class Read, class Emit>
void ReadEntriesInOrder(CEntrySource& entries, std::size_t count, CReaderPool* pool, Read read, Emit emit)
{
    auto readFrom = [&](CEntrySource& source, std::size_t k, bool ahead) {
        Item item = read(source, k, ahead);
        item.charge = source.LastCharge();
        return item;
    };
    std::size_t first = 0;
    // The handle that shows readers can be had goes to the first of them, not to waste:
    // another reader of an archive costs a copy of its listing at least.
    std::unique_ptr<CEntrySource> firstReader = pool && pool->Readers() > 0 && count >= 2 ? entries.OpenAnother() : nullptr;
    if (firstReader) {
        std::uint64_t taken = 0;
        bool fellBack = false;
        std::atomic<bool> firstTaken = false;
        COrderedReadAhead<Item> ahead(*pool, count);
        const bool ran = ahead.Run([&] { return firstTaken.exchange(true) ? entries.OpenAnother() : std::move(firstReader); },
                                   [&](std::unique_ptr<CEntrySource>& reader, std::size_t k) {
                                       if (reader)
                                           return readFrom(*reader, k, true);
                                       Item item;
                                       item.bInTurn = true;
                                       return item;
                                   },
                                   [&](std::size_t k) { return readFrom(entries, k, false); },
                                   [&](std::size_t k, Item& item) {
                                       if (item.outcome == SClassRead::outcomeBudgetSpent) {
                                           first = k;
                                           fellBack = true;
                                           return false;
                                       }
                                       taken += item.charge;
                                       return emit(k, item);
                                   });
        if (ran && !fellBack)
            return;
        if (ran) {
            const std::uint64_t total = entries.TotalBudget();
            const auto rest = entries.OpenAnother(std::make_shared<CInflateBudget>(total > taken ? total - taken : 0));
            // Without a handle of its own the rest is read on the first one, whose budget the readers spent.
            CEntrySource& inTurn = rest ? *rest : entries;
            for (std::size_t k = first; k < count; ++k) {
                Item item = readFrom(inTurn, k, false);
                if (!emit(k, item))
                    break;
            }
            return;
        }
    }
    for (std::size_t k = first; k < count; ++k) {
        Item item = readFrom(entries, k, false);
        if (!emit(k, item))
            break;
    }
}
