#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// What the read-ahead needs of an item: what it holds, and whether the reader left
// it for the calling thread to make in its turn.
struct SReadAhead {
    std::size_t heldBytes = 0;
    bool bInTurn = false;
};

template <class Item>
concept ReadAheadItem = std::derived_from<Item, SReadAhead> && std::default_initializable<Item> && std::movable<Item>;

// Work items prepared ahead on reader threads and handed over in their order to
// the calling thread. What the readers hold is counted in bytes, not items: the
// item next in turn is always prepared, the others wait while the readers hold
// more than the limit. Items are taken in batches, so handing over costs little,
// and each is let go by the reader that made it, once it is written.
//
// makeReader() gives each reader thread its own state (a handle of
// its own on a shared archive, say); prepare(reader, index) makes item index;
// emit(index, item) uses it and returns false to stop the run early. An item a
// reader could not make, for want of memory or of a reader, or that prepare left
// with bInTurn set, is made by prepareInTurn(index) on the calling thread in its
// turn: a thread must not throw, and memory too short for many readers may still
// be enough for one.
template <ReadAheadItem Item>
class COrderedReadAhead
{
public:
    COrderedReadAhead(std::size_t count, unsigned threads, std::size_t heldLimit)
        : m_count(count), m_threads(threads), m_heldLimit(heldLimit)
    {
    }

    // False when no reader thread could be started: nothing was run, and the caller runs the items itself.
    template <class MakeReader, class Prepare, class PrepareInTurn, class Emit>
    bool Run(MakeReader makeReader, Prepare prepare, PrepareInTurn prepareInTurn, Emit emit)
    {
        SShared shared(m_count);
        // Enough items a batch to make handing over cheap, few enough to keep every reader busy.
        const std::size_t batch = std::max<std::size_t>(1, std::min<std::size_t>(16, m_count / (8 * m_threads)));
        std::vector<std::thread> readers;
        readers.reserve(m_threads);
        for (unsigned t = 0; t < m_threads; ++t) {
            // Fewer threads than asked for still read ahead; none at all reads nothing.
            try {
                readers.emplace_back([&] { Read(shared, batch, makeReader, prepare); });
            } catch (const std::system_error&) {
                break;
            } catch (const std::bad_alloc&) {
                break;
            }
        }
        if (readers.empty())
            return false;

        // Readers told to stop let go of what they made, and end.
        auto stop = [&] {
            shared.next.store(m_count);
            shared.written.store(m_count);
            shared.written.notify_all();
            for (auto& reader : readers)
                reader.join();
        };
        try {
            Write(shared, prepareInTurn, emit);
        } catch (...) {
            stop();
            throw;
        }
        stop();
        return true;
    }

private:
    struct SSlot {
        std::atomic<bool> ready = false;
        Item item;
    };
    // What the readers and the writer of one run share.
    struct SShared {
        explicit SShared(std::size_t count) : slots(std::make_unique<SSlot[]>(count)) {}

        std::unique_ptr<SSlot[]> slots;
        std::atomic<std::size_t> next = 0;
        std::atomic<std::size_t> written = 0;
        std::atomic<std::size_t> held = 0;
        // Moved by a reader when it has made a batch, and before it waits. The
        // writer, waiting for an item, waits for this to move: woken once a batch,
        // not once an item, it sleeps about once a batch when the readers set the pace.
        std::atomic<int> published = 0;

        void Publish()
        {
            published.fetch_add(1);
            published.notify_one();
        }
    };

    // The items one reader made, let go once they are written. Freed on the thread that
    // allocated it, memory goes back to that thread's own cache without a lock another
    // thread holds, and the writer, which sets the pace, frees only what it made itself.
    class CMade
    {
    public:
        explicit CMade(SShared& shared) : m_shared(shared) {}

        void Add(std::size_t i)
        {
            try {
                m_made.push_back(i);
            } catch (const std::bad_alloc&) {
                // Not let go here, the item goes with the slots at the end.
            }
        }
        // Lets go of those written so far.
        void Release()
        {
            const std::size_t done = m_shared.written.load();
            for (; m_kept < m_made.size() && m_made[m_kept] < done; ++m_kept)
                LetGo(m_shared.slots[m_made[m_kept]].item);
            if (m_kept == m_made.size()) {
                m_made.clear();
                m_kept = 0;
            }
        }
        // Waits until every one is written, and lets go of them.
        void Drain()
        {
            for (std::size_t done; m_kept < m_made.size();) {
                if (m_made[m_kept] < (done = m_shared.written.load()))
                    Release();
                else
                    m_shared.written.wait(done);
            }
        }

    private:
        SShared& m_shared;
        std::vector<std::size_t> m_made;
        std::size_t m_kept = 0;  // m_made[m_kept] on are not written yet
    };

    // One reader thread: makes batches of items until none is left or the run stops.
    template <class MakeReader, class Prepare>
    void Read(SShared& shared, std::size_t batch, MakeReader& makeReader, Prepare& prepare) const
    {
        decltype(makeReader()) reader{};
        try {
            reader = makeReader();
        } catch (const std::bad_alloc&) {
            // prepare is given the empty reader, and says so with bInTurn.
        }
        CMade made(shared);
        for (std::size_t first; (first = shared.next.fetch_add(batch)) < m_count;) {
            for (std::size_t i = first; i < std::min(first + batch, m_count); ++i) {
                made.Release();
                for (std::size_t done; i > (done = shared.written.load()) && shared.held.load() > m_heldLimit;) {
                    shared.Publish();  // the writer may be waiting for an item made before this one
                    shared.written.wait(done);
                    made.Release();
                }
                if (shared.written.load() >= m_count) {
                    made.Release();
                    return;
                }
                SSlot& slot = shared.slots[i];
                try {
                    slot.item = prepare(reader, i);
                } catch (const std::bad_alloc&) {
                    LetGo(slot.item);
                    slot.item.bInTurn = true;
                }
                made.Add(i);
                shared.held.fetch_add(slot.item.heldBytes);
                slot.ready.store(true);
            }
            shared.Publish();
        }
        made.Drain();
    }

    // The calling thread: takes each item in its turn, makes it when the readers left it, and emits it.
    template <class PrepareInTurn, class Emit>
    void Write(SShared& shared, PrepareInTurn& prepareInTurn, Emit& emit) const
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            SSlot& slot = shared.slots[i];
            for (int seen = shared.published.load(); !slot.ready.load(); seen = shared.published.load())
                shared.published.wait(seen);
            const std::size_t heldBytes = slot.item.heldBytes;
            const bool inTurn = slot.item.bInTurn;
            if (inTurn)
                slot.item = prepareInTurn(i);
            const bool more = emit(i, slot.item);
            if (inTurn)
                LetGo(slot.item);
            shared.held.fetch_sub(heldBytes);
            shared.written.store(more ? i + 1 : m_count);
            shared.written.notify_all();
            if (!more)
                break;
        }
    }

    // Frees what the item holds. Assigning an empty item would not: a string keeps its
    // buffer when an empty one is moved into it, and every block would stay until the end.
    static void LetGo(Item& item)
    {
        Item gone(std::move(item));
        item = Item();
    }

    std::size_t m_count;
    unsigned m_threads;
    std::size_t m_heldLimit;
};
