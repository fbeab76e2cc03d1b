#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The reader threads of a whole run, shared by every read-ahead in it: the files
// named on the command line and the entries of each source, from when it is opened.
// A reader works on the job nearest the writer's turn while it has items to make, and
// on the jobs behind it when it has none: while the writer is in one archive, the
// entries of the next ones are read, and beyond them more are opened. What all jobs'
// readers hold ahead is counted in one total, so the run as a whole stays within its limit.
// Waiting never spins or yields: a reader with nothing to do sleeps until a job is
// pushed or room is made, and the writer sleeps until the item it needs is made
// (it makes the item itself when no reader has taken it yet, and later ones while a
// reader makes it).
class CReaderPool
{
public:
    // Work for the readers; Visit makes items until the job has none to make now
    // (or no room for them), and only one more once another job is pushed (Behind):
    // the reader then takes the job with work nearest the writer.
    class CJob
    {
    public:
        virtual ~CJob() = default;
        virtual std::size_t Items() const = 0;
        virtual bool HasWork() const = 0;
        virtual void Visit(unsigned reader) = 0;

    private:
        friend class CReaderPool;
        unsigned m_inside = 0;  // readers in Visit, under the pool's lock
        std::size_t m_depth = 0;
        std::size_t m_order = 0;
    };

    // Where a job stands among the others: the deeper the nearer the writer's turn, and
    // among jobs as deep, the lower order first (the entries of sources in their order).
    struct SPlace {
        std::size_t depth = 0;
        std::size_t order = 0;
    };

    // No reader threads at all when threads is 0: every job is then run in turn by its caller.
    CReaderPool(unsigned threads, std::size_t heldLimit);
    ~CReaderPool();
    CReaderPool(const CReaderPool&) = delete;
    CReaderPool& operator=(const CReaderPool&) = delete;

    // The readers a job may have: its per-reader state is indexed 0 to Readers() - 1.
    unsigned Readers() const { return m_wanted; }

    // Gives job to the readers at place (without one, nearest the writer's turn), starting
    // readers as the run's items call for them. False when no reader can run it (none
    // wanted yet, or none could be started).
    bool Push(CJob& job, std::optional<SPlace> place = std::nullopt);
    // The place of jobs within the items of job (pushed), at order among them.
    static SPlace Within(const CJob& job, std::size_t order) { return {job.m_depth + 1, order}; }
    // Takes job away, once no reader is inside it.
    void Pop(CJob& job);
    // For the reader in Visit: true once a job has been pushed since it went in.
    bool Behind(unsigned reader) const { return m_pushes.load(std::memory_order_relaxed) != m_seen[reader]; }

    // What readers hold ahead, for every job of the run, within limit (at most the pool's).
    bool HasRoom(std::size_t limit) const { return m_held.load() <= std::min(limit, m_heldLimit); }
    std::size_t HeldLimit() const { return m_heldLimit; }
    std::size_t Held() const { return m_held.load(); }
    void Hold(std::size_t bytes) { m_held.fetch_add(bytes); }
    // Gives back what a written item held; wakes the readers waiting for room.
    void Release(std::size_t bytes);
    // Wakes the readers that wait for work: a job has more to make than it had.
    void Wake();

    // The writer's side: waits until ready() is true, woken by Made(key) of the same key.
    template <class Ready>
    void WaitFor(const void* key, Ready ready)
    {
        if (ready())
            return;
        m_waitingOn.store(key);
        std::unique_lock<std::mutex> lock(m_writerLock);
        while (!ready())
            m_writerWake.wait(lock);
        lock.unlock();
        m_waitingOn.store(nullptr);
    }
    // A reader's side: the item called key is made (its readiness stored before this).
    void Made(const void* key)
    {
        if (m_waitingOn.load() == key) {
            { std::lock_guard<std::mutex> lock(m_writerLock); }
            m_writerWake.notify_one();
        }
    }

private:
    static constexpr std::size_t kItemsPerReader = 8;
    void Read(unsigned reader);
    bool Enter(CJob& job);

    const unsigned m_wanted;
    const std::size_t m_heldLimit;
    std::atomic<std::size_t> m_held = 0;
    std::atomic<std::size_t> m_pushes = 0;
    std::vector<std::size_t> m_seen;  // m_pushes as each reader went into Visit, its own

    std::mutex m_lock;  // the jobs, m_inside, m_stop
    std::condition_variable m_readersWake;
    std::condition_variable m_popWake;
    std::vector<CJob*> m_jobs;  // nearest the writer's turn first
    bool m_stop = false;
    bool m_bCannotStart = false;
    std::size_t m_items = 0;  // pushed in all
    std::vector<std::thread> m_threads;

    std::atomic<const void*> m_waitingOn = nullptr;
    std::mutex m_writerLock;
    std::condition_variable m_writerWake;
};
