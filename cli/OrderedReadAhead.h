#pragma once

#include "ReaderPool.h"

#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

// Work items prepared ahead on the run's reader threads and handed over in their
// order to the calling thread. What the readers hold is counted in bytes, in one
// total for the whole run (the pool's): the item next in turn is always made, the
// others wait while the readers hold more than the limit. The calling thread makes
// the item it needs itself when no reader has taken it yet, so it never waits for
// a reader that is busy elsewhere. Each item a reader made is let go by that reader
// once it is written (memory goes back to the cache of the thread that allocated
// it); what is left when the run ends is let go by the calling thread.
//
// What the read-ahead needs of an item: what it holds, and whether the reader left
// it for the calling thread to make in its turn.
struct SReadAhead {
    std::size_t heldBytes = 0;
    bool bInTurn = false;
};

template <class Item>
concept ReadAheadItem = std::derived_from<Item, SReadAhead> && std::default_initializable<Item> && std::movable<Item>;

// makeReader() gives each reader its own state for this run (a handle of its own on a
// shared archive, say), made the first time that reader takes an item of it;
// prepare(reader, index) makes item index ahead; emit(index, item) uses it and returns
// false to stop the run early. An item the calling thread takes in its turn, one a
// reader could not make for want of memory, or that prepare left with bInTurn set, is
// made by prepareInTurn(index) on the calling thread: a thread must not throw, and
// memory too short for many readers may still be enough for one.
template <ReadAheadItem Item>
class COrderedReadAhead
{
public:
    // Readers make items ahead while the run's readers hold at most heldLimit in all (and
    // within the pool's own limit): a run whose items open sources gives itself a part, so
    // that the entries of the source in turn, read ahead under the whole limit, have room.
    COrderedReadAhead(CReaderPool& pool, std::size_t count, std::size_t heldLimit = static_cast<std::size_t>(-1))
        : m_pool(pool), m_count(count), m_heldLimit(heldLimit)
    {
    }

    // False when the pool has no reader for it: nothing was run, and the caller runs the items itself.
    template <class MakeReader, class Prepare, class PrepareInTurn, class Emit>
    bool Run(MakeReader makeReader, Prepare prepare, PrepareInTurn prepareInTurn, Emit emit)
    {
        CJob<MakeReader, Prepare, PrepareInTurn> job(*this, makeReader, prepare, prepareInTurn);
        if (!m_pool.Push(job))
            return false;
        try {
            for (std::size_t i = 0; i < m_count; ++i) {
                SSlot& slot = job.Take(i);
                const bool more = emit(i, slot.item);
                job.Written(i);
                if (!more)
                    break;
            }
        } catch (...) {
            job.End();
            throw;
        }
        job.End();
        return true;
    }

private:
    struct SSlot {
        std::atomic<bool> ready = false;
        std::atomic<bool> gone = false;  // let go, by its reader or at the end
        bool bAhead = false;             // made by a reader
        std::size_t held = 0;            // what it holds in the pool's total, as made
        Item item;
    };
    template <class Reader>
    struct SReaderState {
        std::optional<Reader> reader;
        std::vector<std::size_t> made;  // by this reader, not let go yet, in order
        std::size_t kept = 0;           // made[kept] on may not be written yet
    };

    // One run's items on the pool: what the readers make, and how the writer takes them.
    template <class MakeReader, class Prepare, class PrepareInTurn>
    class CJob final : public CReaderPool::CJob
    {
        using SState = SReaderState<decltype(std::declval<MakeReader&>()())>;

    public:
        CJob(COrderedReadAhead& ahead, MakeReader& makeReader, Prepare& prepare, PrepareInTurn& prepareInTurn)
            : m_ahead(ahead), m_makeReader(makeReader), m_prepare(prepare), m_prepareInTurn(prepareInTurn),
              m_slots(std::make_unique<SSlot[]>(ahead.m_count)), m_states(ahead.m_pool.Readers())
        {
        }

        std::size_t Items() const override { return m_ahead.m_count; }

        bool HasWork() const override
        {
            const std::size_t i = m_next.load();
            return i < m_ahead.m_count && (i <= m_written.load() || m_ahead.m_pool.HasRoom(m_ahead.m_heldLimit));
        }

        void Visit(unsigned readerIndex) override
        {
            SState& state = m_states[readerIndex];
            CReaderPool& pool = m_ahead.m_pool;
            for (bool once = false; !(once && pool.Behind(*this)); once = true) {
                LetGoWritten(state);
                const std::size_t look = m_next.load();
                if (look >= m_ahead.m_count || (look > m_written.load() && !pool.HasRoom(m_ahead.m_heldLimit)))
                    return;
                const std::size_t i = m_next.fetch_add(1);
                if (i >= m_ahead.m_count)
                    return;
                SSlot& slot = m_slots[i];
                try {
                    if (!state.reader)
                        state.reader.emplace(m_makeReader());
                    slot.item = m_prepare(*state.reader, i);
                } catch (const std::bad_alloc&) {
                    LetGo(slot.item);
                    slot.item.bInTurn = true;
                }
                slot.bAhead = true;
                try {
                    state.made.push_back(i);
                } catch (const std::bad_alloc&) {
                    // Let go at the end, then.
                }
                slot.held = slot.item.heldBytes;
                pool.Hold(slot.held);
                slot.ready.store(true);
                pool.Made(&slot);
            }
        }

        // The item next in turn: made by a reader, or here when none has taken it yet.
        SSlot& Take(std::size_t i)
        {
            SSlot& slot = m_slots[i];
            std::size_t expected = i;
            if (m_next.compare_exchange_strong(expected, i + 1)) {
                slot.item = m_prepareInTurn(i);
                slot.ready.store(true);
                return slot;
            }
            m_ahead.m_pool.WaitFor(&slot, [&] { return slot.ready.load(); });
            if (slot.item.bInTurn)
                slot.item = m_prepareInTurn(i);
            return slot;
        }

        // Item i is written: a reader may let it go now.
        void Written(std::size_t i)
        {
            SSlot& slot = m_slots[i];
            if (slot.bAhead)
                m_ahead.m_pool.Release(slot.held);
            // No reader comes back for what it made once nothing is left to make: the tail is let go here.
            if (!slot.bAhead || m_next.load() >= m_ahead.m_count)
                LetGoOnce(slot);
            m_written.store(i + 1);
        }

        // Nothing more is made; once no reader is inside, what is left is let go.
        void End()
        {
            m_next.store(m_ahead.m_count);
            m_ahead.m_pool.Pop(*this);
            for (std::size_t i = 0; i < m_ahead.m_count; ++i)
                if (m_slots[i].ready.load())
                    LetGoOnce(m_slots[i]);
            m_states.clear();
        }

    private:
        void LetGoWritten(SState& state)
        {
            const std::size_t done = m_written.load();
            for (; state.kept < state.made.size() && state.made[state.kept] < done; ++state.kept)
                LetGoOnce(m_slots[state.made[state.kept]]);
            if (state.kept == state.made.size()) {
                state.made.clear();
                state.kept = 0;
            }
        }
        static void LetGoOnce(SSlot& slot)
        {
            if (!slot.gone.exchange(true))
                LetGo(slot.item);
        }

        COrderedReadAhead& m_ahead;
        MakeReader& m_makeReader;
        Prepare& m_prepare;
        PrepareInTurn& m_prepareInTurn;
        std::unique_ptr<SSlot[]> m_slots;
        std::vector<SState> m_states;
        std::atomic<std::size_t> m_next = 0;
        std::atomic<std::size_t> m_written = 0;
    };

    // Frees what the item holds. Assigning an empty item would not: a string keeps its
    // buffer when an empty one is moved into it, and every block would stay until the end.
    static void LetGo(Item& item)
    {
        Item gone(std::move(item));
        item = Item();
    }

    CReaderPool& m_pool;
    std::size_t m_count;
    std::size_t m_heldLimit;
};
