#include "OrderedReadAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>


namespace {

struct SItem : SReadAhead {
    std::string text;
};

// A hand-over that deadlocks would hang the test run: this ends it with a message instead.
class CWatchdog
{
public:
    CWatchdog()
        : m_thread([this] {
              for (int tenths = 0; tenths < 600; ++tenths) {
                  if (m_done.load())
                      return;
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
              std::fputs("the read-ahead did not finish within a minute\n", stderr);
              std::abort();
          })
    {
    }
    ~CWatchdog()
    {
        m_done.store(true);
        m_thread.join();
    }

private:
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

struct SCase {
    std::size_t count;
    unsigned threads;
    std::size_t heldLimit;  // 0: every item but the one in turn waits for room
    std::size_t stopAt;     // emit says stop at this item; count: never
};

class OrderedReadAheadTest : public testing::TestWithParam<SCase>
{
};

// Items come out in order, each once, whatever the readers' pace and the room
// they have; every third is left to be made in turn; a stop ends the run there.
TEST_P(OrderedReadAheadTest, HandsOverInOrder)
{
    const SCase& c = GetParam();
    CWatchdog watchdog;
    CReaderPool pool(c.threads, c.heldLimit);
    COrderedReadAhead<SItem> ahead(pool, c.count);
    std::size_t emitted = 0;
    std::atomic<std::size_t> madeInTurn = 0;
    const bool ran = ahead.Run([] { return 0; },
                               [&](int, std::size_t i) {
                                   SItem item;
                                   // Uneven work, so that readers overtake each other.
                                   if (i % 7 == 0)
                                       std::this_thread::sleep_for(std::chrono::microseconds(200));
                                   item.heldBytes = 1;
                                   item.bInTurn = i % 3 == 0;
                                   if (!item.bInTurn)
                                       item.text = "ahead " + std::to_string(i);
                                   return item;
                               },
                               [&](std::size_t i) {
                                   ++madeInTurn;
                                   return SItem{1, false, "in turn " + std::to_string(i)};
                               },
                               [&](std::size_t i, SItem& item) {
                                   EXPECT_EQ(i, emitted);
                                   // The calling thread makes an item itself when no reader has taken it yet.
                                   if (i % 3 == 0 || item.text != "ahead " + std::to_string(i)) {
                                       EXPECT_EQ(item.text, "in turn " + std::to_string(i));
                                   }
                                   ++emitted;
                                   return i + 1 != c.stopAt;
                               });
    // Readers are started one for every eight items: fewer start none, and the caller makes them in turn;
    // a pool of no readers runs nothing.
    ASSERT_EQ(ran, c.threads > 0 && c.count >= 8);
    if (!ran) {
        EXPECT_EQ(madeInTurn.load(), 0u);
        return;
    }
    const std::size_t expected = std::min(c.count, c.stopAt);
    EXPECT_EQ(emitted, expected);
    // Every third, and any other the calling thread took before a reader did.
    EXPECT_GE(madeInTurn.load(), (expected + 2) / 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderedReadAheadTest,
                         testing::Values(SCase{1, 2, 0, 1}, SCase{7, 2, 0, 7}, SCase{1000, 0, 0, 1000},
                                         SCase{1000, 2, 0, 1000},
                                         SCase{1000, 8, 0, 1000}, SCase{1000, 8, 1 << 20, 1000},
                                         SCase{1000, 4, 5, 1000}, SCase{1000, 8, 0, 300},
                                         SCase{1000, 8, 1 << 20, 1}));

// A run within a run, as an archive's entries within the files of a command line:
// both on the same readers, every item in order, and what they hold ahead together
// stays within the one limit (each reader, and the writer making later items while it waits,
// may pass its look at the room with one item more).
TEST(OrderedReadAheadPoolTest, NestedRunsShareTheReadersAndTheLimit)
{
    CWatchdog watchdog;
    constexpr unsigned kThreads = 4;
    constexpr std::size_t kLimit = 6;
    CReaderPool pool(kThreads, kLimit);
    std::size_t mostHeld = 0;
    auto item = [](std::string text) {
        SItem made;
        made.heldBytes = 1;
        made.text = std::move(text);
        return made;
    };
    std::vector<std::string> written;
    COrderedReadAhead<SItem> outer(pool, 30);
    const bool ran = outer.Run(
        [] { return 0; }, [&](int, std::size_t i) { return item("source " + std::to_string(i)); },
        [&](std::size_t i) { return item("source " + std::to_string(i)); },
        [&](std::size_t i, SItem& source) {
            written.push_back(source.text);
            COrderedReadAhead<SItem> inner(pool, i % 4 == 0 ? 0 : 40);
            return inner.Run(
                [] { return 0; },
                [&](int, std::size_t k) {
                    if (k % 5 == 0)
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                    return item(std::to_string(i) + "/" + std::to_string(k));
                },
                [&](std::size_t k) { return item(std::to_string(i) + "/" + std::to_string(k)); },
                [&](std::size_t, SItem& entry) {
                    mostHeld = std::max(mostHeld, pool.Held());
                    written.push_back(entry.text);
                    return true;
                }) || i % 4 == 0;
        });
    ASSERT_TRUE(ran);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 30; ++i) {
        expected.push_back("source " + std::to_string(i));
        for (std::size_t k = 0; i % 4 != 0 && k < 40; ++k)
            expected.push_back(std::to_string(i) + "/" + std::to_string(k));
    }
    EXPECT_EQ(written, expected);
    // Each reader and the writer may go one item over; the writer holds two here, the source
    // it is writing and that source's entry in turn.
    EXPECT_LE(mostHeld, kLimit + kThreads + 2);
    EXPECT_EQ(pool.Held(), 0u);
}

} // namespace

// What a source opened ahead holds: its entries' read-ahead, begun where it was opened.
struct SSource : SReadAhead {
    std::size_t index = 0;
    std::unique_ptr<COrderedReadAhead<SItem>> pEntries;
};

// The entries of the sources opened ahead are read before the writer comes to them,
// within the limit for what is ahead; every item still comes out in order, what was
// made and never written (a source stopped early) is given back, and nothing is held at the end.
TEST(OrderedReadAheadPoolTest, SourcesOpenedAheadReadTheirEntriesAhead)
{
    CWatchdog watchdog;
    constexpr unsigned kThreads = 3;
    constexpr std::size_t kLimit = 100;
    constexpr std::size_t kSources = 12;
    constexpr std::size_t kEntries = 20;
    CReaderPool pool(kThreads, kLimit);
    std::atomic<std::size_t> madeAhead[kSources] = {};
    COrderedReadAhead<SSource> outer(pool, kSources, kLimit / 2);
    auto open = [&](std::size_t i) {
        SSource source;
        source.index = i;
        source.heldBytes = 1;
        source.pEntries = std::make_unique<COrderedReadAhead<SItem>>(pool, kEntries, static_cast<std::size_t>(-1), kLimit / 2);
        const bool started = source.pEntries->Start(
            [] { return 0; },
            [&madeAhead, i](int, std::size_t k) {
                SItem item;
                item.heldBytes = 1;
                item.text = std::to_string(i) + "/" + std::to_string(k);
                ++madeAhead[i];
                return item;
            },
            [i](std::size_t k) { return SItem{0, false, std::to_string(i) + "/" + std::to_string(k)}; },
            outer.Within(i));
        EXPECT_TRUE(started);
        return source;
    };
    std::vector<std::string> written;
    std::size_t mostHeld = 0;
    std::size_t readBeforeTurn = 0;
    const bool ran = outer.Run([] { return 0; }, [&](int, std::size_t i) { return open(i); }, open,
                               [&](std::size_t i, SSource& source) {
                                   EXPECT_EQ(source.index, i);
                                   // Later sources' entries are read while the writer is still in this one.
                                   // Which source's first is a race among the readers that open them: one
                                   // opened later may fill the room ahead before the next is opened.
                                   if (i == 0)
                                       while (std::none_of(madeAhead + 1, madeAhead + kSources,
                                                           [](const auto& made) { return made.load() > 0; }))
                                           std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                   readBeforeTurn += madeAhead[i].load() > 0;
                                   source.pEntries->Drain([&](std::size_t k, SItem& entry) {
                                       mostHeld = std::max(mostHeld, pool.Held());
                                       written.push_back(entry.text);
                                       // Source 5 stops early: what was made of it beyond is given back.
                                       return i != 5 || k < 3;
                                   });
                                   return true;
                               });
    ASSERT_TRUE(ran);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kSources; ++i)
        for (std::size_t k = 0; k < (i == 5 ? 4 : kEntries); ++k)
            expected.push_back(std::to_string(i) + "/" + std::to_string(k));
    EXPECT_EQ(written, expected);
    EXPECT_GE(readBeforeTurn, 2u);
    EXPECT_LE(mostHeld, kLimit + kThreads + 1);
    EXPECT_EQ(pool.Held(), 0u);
}

// With one reader, the writer does not sit idle while the reader makes the item it
// needs: it makes later ones itself. The reader here cannot finish any item until
// the writer has made one, so a writer that only waited would never go on.
TEST(OrderedReadAheadPoolTest, WriterMakesLaterItemsWhileItsOwnIsMade)
{
    CWatchdog watchdog;
    CReaderPool pool(1, 1 << 20);
    COrderedReadAhead<SItem> ahead(pool, 16);
    std::atomic<std::size_t> madeByWriter = 0;
    std::vector<std::string> written;
    const bool ran = ahead.Run([] { return 0; },
                               [&](int, std::size_t i) {
                                   while (madeByWriter.load() == 0)
                                       std::this_thread::sleep_for(std::chrono::microseconds(100));
                                   return SItem{1, false, std::to_string(i)};
                               },
                               [&](std::size_t i) {
                                   ++madeByWriter;
                                   return SItem{1, false, std::to_string(i)};
                               },
                               [&](std::size_t, SItem& item) {
                                   written.push_back(item.text);
                                   return true;
                               });
    ASSERT_TRUE(ran);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 16; ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(pool.Held(), 0u);
}
