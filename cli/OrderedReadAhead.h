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
// a reader that is busy elsewhere, and while a reader is still making it, makes the
// next ones not taken yet (within the same limit). Each item a reader made is let go by that reader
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
//
// Run starts the readers and hands the items over at once. Start lets the readers
// begin before the calling thread comes to them (the entries of a source opened
// ahead, while the writer is still in the sources before it), and Drain hands them
// over when it does; what Start was given is kept until then.
template <ReadAheadItem Item>
class COrderedReadAhead
{
public:
    // Readers make items ahead while the run's readers hold at most heldLimit in all (and
    // within the pool's own limit): a run whose items open sources gives itself a part, so
    // that the entries of the source in turn, read ahead under the whole limit, have room.
    // Before Drain, items started ahead are made within aheadLimit.
    COrderedReadAhead(CReaderPool& pool, std::size_t count, std::size_t heldLimit = kNoLimit,
                      std::size_t aheadLimit = kNoLimit)
        : m_pool(pool), m_count(count), m_heldLimit(heldLimit), m_aheadLimit(aheadLimit)
    {
    }
    ~COrderedReadAhead() { End(); }
    COrderedReadAhead(const COrderedReadAhead&) = delete;
    COrderedReadAhead& operator=(const COrderedReadAhead&) = delete;

    // False when the pool has no reader for it: nothing was run, and the caller runs the items itself.
    template <class MakeReader, class Prepare, class PrepareInTurn, class Emit>
    bool Run(MakeReader makeReader, Prepare prepare, PrepareInTurn prepareInTurn, Emit emit)
    {
        return Start(std::move(makeReader), std::move(prepare), std::move(prepareInTurn)) && Drain(emit);
    }

    // Gives the items to the readers, at place among the run's jobs (without one, as the
    // run nearest the writer's turn; with one, ahead of it until Drain). False, and
    // nothing started, when the pool has no reader for them.
    template <class MakeReader, class Prepare, class PrepareInTurn>
    bool Start(MakeReader makeReader, Prepare prepare, PrepareInTurn prepareInTurn,
               std::optional<CReaderPool::SPlace> place = std::nullopt)
    {
        if (m_pool.Readers() == 0)
            return false;
        // In place before the readers may see it: what they make may ask for Within.
        m_pJob = std::make_unique<CJob<MakeReader, Prepare, PrepareInTurn>>(
            *this, std::move(makeReader), std::move(prepare), std::move(prepareInTurn), !place);
        if (m_pool.Push(*m_pJob, place))
            return true;
        m_pJob.reset();
        return false;
    }

    // Where the jobs made within these items stand, at order among them (once started).
    CReaderPool::SPlace Within(std::size_t order) const { return CReaderPool::Within(*m_pJob, order); }

    // Hands the items over in order on the calling thread, then ends the run; false when
    // it was not started.
    template <class Emit>
    bool Drain(Emit emit)
    {
        if (!m_pJob)
            return false;
        m_pJob->TakeOver();
        try {
            for (std::size_t i = 0; i < m_count; ++i) {
                Item& item = m_pJob->Take(i);
                const bool more = emit(i, item);
                m_pJob->Written(i);
                if (!more)
                    break;
            }
        } catch (...) {
            End();
            throw;
        }
        End();
        return true;
    }

private:
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // The item is held apart, made where it is made: a run of many items would
    // otherwise fill every item's memory before the first could be made, and keep
    // it all to the end, where now only the items made and not let go take room.
    struct SSlot {
        std::atomic<bool> ready = false;
        std::atomic<bool> gone = false;  // let go, by its reader or at the end
        bool bAhead = false;             // made by a reader
        std::size_t held = 0;            // what it holds in the pool's total, made before its turn
        std::unique_ptr<Item> pItem;     // null once let go, or when a reader had no memory for it
    };
    template <class Reader>
    struct SReaderState {
        std::optional<Reader> reader;
        std::vector<std::size_t> made;  // by this reader, not let go yet, in order
        std::size_t kept = 0;           // made[kept] on may not be written yet
    };

    // The calling thread's side of a job.
    class CTaken : public CReaderPool::CJob
    {
    public:
        virtual void TakeOver() = 0;
        virtual Item& Take(std::size_t i) = 0;
        virtual void Written(std::size_t i) = 0;
        virtual void End() = 0;
    };

    // One run's items on the pool: what the readers make, and how the writer takes them.
    template <class MakeReader, class Prepare, class PrepareInTurn>
    class CJob final : public CTaken
    {
        using SState = SReaderState<decltype(std::declval<MakeReader&>()())>;

    public:
        CJob(COrderedReadAhead& ahead, MakeReader makeReader, Prepare prepare, PrepareInTurn prepareInTurn,
             bool inTurn)
            : m_ahead(ahead), m_makeReader(std::move(makeReader)), m_prepare(std::move(prepare)),
              m_prepareInTurn(std::move(prepareInTurn)), m_slots(std::make_unique<SSlot[]>(ahead.m_count)),
              m_states(ahead.m_pool.Readers()), m_bInTurn(inTurn)
        {
        }

        std::size_t Items() const override { return m_ahead.m_count; }

        bool HasWork() const override { return MayMake(m_next.load()); }

        void Visit(unsigned readerIndex) override
        {
            SState& state = m_states[readerIndex];
            CReaderPool& pool = m_ahead.m_pool;
            for (bool once = false; !(once && pool.Behind(readerIndex)); once = true) {
                LetGoWritten(state);
                if (!MayMake(m_next.load()))
                    return;
                const std::size_t i = m_next.fetch_add(1);
                if (i >= m_ahead.m_count)
                    return;
                SSlot& slot = m_slots[i];
                try {
                    if (!state.reader)
                        state.reader.emplace(m_makeReader());
                    slot.pItem = std::make_unique<Item>(m_prepare(*state.reader, i));
                } catch (const std::bad_alloc&) {
                    slot.pItem.reset();  // made in its turn
                }
                slot.bAhead = true;
                try {
                    state.made.push_back(i);
                } catch (const std::bad_alloc&) {
                    // Let go at the end, then.
                }
                slot.held = slot.pItem ? slot.pItem->heldBytes : 0;
                pool.Hold(slot.held);
                slot.ready.store(true);
                pool.Made(&slot);
            }
        }

        // The calling thread comes to the items: from now on they may take the whole limit.
        void TakeOver() override
        {
            if (m_bInTurn.exchange(true))
                return;
            // Readers that found no room under the limit ahead may find it now.
            if (!m_ahead.m_pool.HasRoom(m_ahead.m_aheadLimit))
                m_ahead.m_pool.Wake();
        }

        // The item next in turn: made by a reader, or here when none has taken it yet.
        Item& Take(std::size_t i) override
        {
            SSlot& slot = m_slots[i];
            std::size_t expected = i;
            if (m_next.compare_exchange_strong(expected, i + 1)) {
                slot.pItem = std::make_unique<Item>(m_prepareInTurn(i));
                slot.ready.store(true);
                return *slot.pItem;
            }
            // While a reader is still making it, later items are made here rather than
            // waited for idle: with one reader, the two would otherwise take turns.
            while (!slot.ready.load() && MayMake(m_next.load())) {
                const std::size_t k = m_next.fetch_add(1);
                if (k >= m_ahead.m_count)
                    break;
                SSlot& later = m_slots[k];
                later.pItem = std::make_unique<Item>(m_prepareInTurn(k));
                later.held = later.pItem->heldBytes;
                m_ahead.m_pool.Hold(later.held);
                later.ready.store(true);
            }
            m_ahead.m_pool.WaitFor(&slot, [&] { return slot.ready.load(); });
            if (!slot.pItem || slot.pItem->bInTurn)
                slot.pItem = std::make_unique<Item>(m_prepareInTurn(i));
            return *slot.pItem;
        }

        // Item i is written: a reader may let it go now.
        void Written(std::size_t i) override
        {
            SSlot& slot = m_slots[i];
            if (slot.held != 0)
                m_ahead.m_pool.Release(slot.held);
            // No reader comes back for what it made once nothing is left to make: the tail is let go here.
            if (!slot.bAhead || m_next.load() >= m_ahead.m_count)
                LetGoOnce(slot);
            m_written.store(i + 1);
        }

        // Nothing more is made; once no reader is inside, what is left is let go, with
        // what each reader kept for the run (its handles).
        void End() override
        {
            m_next.store(m_ahead.m_count);
            m_ahead.m_pool.Pop(*this);
            for (std::size_t i = 0; i < m_ahead.m_count; ++i) {
                SSlot& slot = m_slots[i];
                if (slot.ready.load()) {
                    // What was made and never written still counts in the pool's total.
                    if (slot.held != 0 && i >= m_written.load())
                        m_ahead.m_pool.Release(slot.held);
                    LetGoOnce(slot);
                }
            }
            m_states.clear();
        }

    private:
        // Whether a reader may make item i now: the one the writer needs next always, the
        // others while there is room.
        bool MayMake(std::size_t i) const
        {
            if (i >= m_ahead.m_count)
                return false;
            if (!m_bInTurn.load())
                return m_ahead.m_pool.HasRoom(m_ahead.m_aheadLimit);
            return i <= m_written.load() || m_ahead.m_pool.HasRoom(m_ahead.m_heldLimit);
        }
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
                slot.pItem.reset();
        }

        COrderedReadAhead& m_ahead;
        MakeReader m_makeReader;
        Prepare m_prepare;
        PrepareInTurn m_prepareInTurn;
        std::unique_ptr<SSlot[]> m_slots;
        std::vector<SState> m_states;
        std::atomic<std::size_t> m_next = 0;
        std::atomic<std::size_t> m_written = 0;
        std::atomic<bool> m_bInTurn;
    };

    // Ends the run once: no reader comes back to it.
    void End()
    {
        if (!m_pJob)
            return;
        m_pJob->End();
        m_pJob.reset();
    }

    CReaderPool& m_pool;
    std::size_t m_count;
    std::size_t m_heldLimit;
    std::size_t m_aheadLimit;
    std::unique_ptr<CTaken> m_pJob;  // started and not ended
};
