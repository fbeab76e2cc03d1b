#include "ReaderPool.h"

#include <algorithm>
#include <new>
#include <system_error>

CReaderPool::CReaderPool(unsigned threads, std::size_t heldLimit)
    : m_wanted(threads), m_heldLimit(heldLimit), m_seen(threads, 0)
{
}

CReaderPool::~CReaderPool()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_readersWake.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

bool CReaderPool::Push(CJob& job, std::optional<SPlace> place)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!place)
            place = SPlace{(m_jobs.empty() ? 0 : m_jobs.front()->m_depth) + 1, 0};
        job.m_depth = place->depth;
        job.m_order = place->order;
        if (!Enter(job))
            return false;
    }
    m_readersWake.notify_all();
    return true;
}

// Under the lock: starts the readers the run's items call for and puts job in its place.
bool CReaderPool::Enter(CJob& job)
{
    // Readers are started as the run's items call for them, one for every eight pushed so
    // far: a run of a few classes, or of one small jar, starts none or few.
    m_items += job.Items();
    const std::size_t wanted = std::min<std::size_t>(m_wanted, m_items / kItemsPerReader);
    while (!m_bCannotStart && m_threads.size() < wanted) {
        try {
            m_threads.reserve(m_wanted);
            const unsigned t = static_cast<unsigned>(m_threads.size());
            m_threads.emplace_back([this, t] { Read(t); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for still read ahead; none at all reads nothing.
            m_bCannotStart = true;
        } catch (const std::bad_alloc&) {
            m_bCannotStart = true;
        }
    }
    if (m_threads.empty())
        return false;
    auto nearer = [](const CJob* a, const CJob* b) {
        return a->m_depth != b->m_depth ? a->m_depth > b->m_depth : a->m_order < b->m_order;
    };
    try {
        m_jobs.insert(std::upper_bound(m_jobs.begin(), m_jobs.end(), &job, nearer), &job);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_pushes.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void CReaderPool::Pop(CJob& job)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_popWake.wait(lock, [&] { return job.m_inside == 0; });
    const auto it = std::find(m_jobs.begin(), m_jobs.end(), &job);
    if (it != m_jobs.end())
        m_jobs.erase(it);
}

void CReaderPool::Release(std::size_t bytes)
{
    const std::size_t before = m_held.fetch_sub(bytes);
    // Room for the readers again, under the pool's limit or half of it (see COrderedReadAhead):
    // they are woken an eighth below it, so that each wake-up makes many items, not one.
    for (const std::size_t limit : {m_heldLimit, m_heldLimit / 2}) {
        const std::size_t low = limit - limit / 8;
        if (before > low && before - bytes <= low) {
            Wake();
            return;
        }
    }
}

void CReaderPool::Wake()
{
    // Under the lock: a reader that has just found no room is either not yet past its
    // look (and sees the room) or already waiting (and is woken).
    { std::lock_guard<std::mutex> lock(m_lock); }
    m_readersWake.notify_all();
}

void CReaderPool::Read(unsigned reader)
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stop) {
        CJob* job = nullptr;
        for (auto it = m_jobs.begin(); it != m_jobs.end() && !job; ++it)
            if ((*it)->HasWork())
                job = *it;
        if (!job) {
            m_readersWake.wait(lock);
            continue;
        }
        ++job->m_inside;
        m_seen[reader] = m_pushes.load(std::memory_order_relaxed);
        lock.unlock();
        job->Visit(reader);
        lock.lock();
        if (--job->m_inside == 0)
            m_popWake.notify_all();
    }
}
