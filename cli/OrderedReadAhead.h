#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// Work items prepared ahead on reader threads and handed over in their order to
// the calling thread. What the readers hold is counted in bytes, not items: the
// item next in turn is always prepared, the others wait while the readers hold
// more than the limit. Items are taken in batches, so handing over costs little,
// and each is let go by the reader that made it, once it is written.
//
// What the read-ahead needs of an item: what it holds, and whether the reader left
// it for the calling thread to make in its turn.
struct SReadAhead {
    std::size_t heldBytes = 0;
    bool bInTurn = false;
};

template <class Item>
concept ReadAheadItem = std::derived_from<Item, SReadAhead> && std::default_initializable<Item> && std::movable<Item>;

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
        struct SSlot {
            std::atomic<bool> ready = false;
            Item item;
        };
        const auto slots = std::make_unique<SSlot[]>(m_count);
        std::atomic<std::size_t> next = 0;
        std::atomic<std::size_t> written = 0;
        std::atomic<std::size_t> held = 0;
        // Moved by a reader when it has made a batch, and before it waits. The
        // writer, waiting for an item, waits for this to move: woken once a batch,
        // not once an item, it sleeps about once a batch when the readers set the pace.
        std::atomic<int> published = 0;
        auto publish = [&] {
            published.fetch_add(1);
            published.notify_one();
        };
        // Enough items a batch to make handing over cheap, few enough to keep every reader busy.
        const std::size_t batch = std::max<std::size_t>(1, std::min<std::size_t>(16, m_count / (8 * m_threads)));

        auto read = [&] {
            decltype(makeReader()) reader{};
            try {
                reader = makeReader();
            } catch (const std::bad_alloc&) {
                // prepare is given the empty reader, and says so with bInTurn.
            }
            // A reader lets go of the items it made once they are written, and waits for that
            // before it ends. Freed on the thread that allocated it, memory goes back to that
            // thread's own cache without a lock another thread holds, and the writer, which
            // sets the pace, frees only what it made itself.
            std::vector<std::size_t> made;
            std::size_t kept = 0;  // made[kept] on are not written yet
            auto release = [&] {
                const std::size_t done = written.load();
                for (; kept < made.size() && made[kept] < done; ++kept)
                    LetGo(slots[made[kept]].item);
                if (kept == made.size()) {
                    made.clear();
                    kept = 0;
                }
            };
            auto drain = [&] {
                for (std::size_t done; kept < made.size();) {
                    if (made[kept] < (done = written.load()))
                        release();
                    else
                        written.wait(done);
                }
            };
            for (std::size_t first; (first = next.fetch_add(batch)) < m_count;) {
                for (std::size_t i = first; i < std::min(first + batch, m_count); ++i) {
                    release();
                    for (std::size_t done; i > (done = written.load()) && held.load() > m_heldLimit;) {
                        publish();  // the writer may be waiting for an item made before this one
                        written.wait(done);
                        release();
                    }
                    if (written.load() >= m_count) {
                        release();
                        return;
                    }
                    try {
                        slots[i].item = prepare(reader, i);
                    } catch (const std::bad_alloc&) {
                        LetGo(slots[i].item);
                        slots[i].item.bInTurn = true;
                    }
                    try {
                        made.push_back(i);
                    } catch (const std::bad_alloc&) {
                        // Not let go here, the item goes with the slots at the end.
                    }
                    held.fetch_add(slots[i].item.heldBytes);
                    slots[i].ready.store(true);
                }
                publish();
            }
            drain();
        };

        std::vector<std::thread> readers;
        readers.reserve(m_threads);
        for (unsigned t = 0; t < m_threads; ++t) {
            // Fewer threads than asked for still read ahead; none at all reads nothing.
            try {
                readers.emplace_back(read);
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
            next.store(m_count);
            written.store(m_count);
            written.notify_all();
            for (auto& reader : readers)
                reader.join();
        };
        try {
            for (std::size_t i = 0; i < m_count; ++i) {
                SSlot& slot = slots[i];
                for (int seen = published.load(); !slot.ready.load(); seen = published.load())
                    published.wait(seen);
                const std::size_t heldBytes = slot.item.heldBytes;
                const bool inTurn = slot.item.bInTurn;
                if (inTurn)
                    slot.item = prepareInTurn(i);
                const bool more = emit(i, slot.item);
                if (inTurn)
                    LetGo(slot.item);
                held.fetch_sub(heldBytes);
                written.store(more ? i + 1 : m_count);
                written.notify_all();
                if (!more)
                    break;
            }
        } catch (...) {
            stop();
            throw;
        }
        stop();
        return true;
    }

private:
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
