#include "ReaderPool.h"

#include <new>
#include <system_error>

CReaderPool::CReaderPool(unsigned threads, std::size_t heldLimit) : m_wanted(threads), m_heldLimit(heldLimit) {}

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

bool CReaderPool::Push(CJob& job)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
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
        try {
            m_jobs.push_back(&job);
        } catch (const std::bad_alloc&) {
            return false;
        }
        job.m_depth = m_jobs.size();
        m_depth.store(m_jobs.size());
    }
    m_readersWake.notify_all();
    return true;
}

void CReaderPool::Pop(CJob& job)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_popWake.wait(lock, [&] { return job.m_inside == 0; });
    if (!m_jobs.empty() && m_jobs.back() == &job)
        m_jobs.pop_back();
    m_depth.store(m_jobs.size());
}

void CReaderPool::Release(std::size_t bytes)
{
    const std::size_t before = m_held.fetch_sub(bytes);
    // Room for the readers again, under the pool's limit or half of it (see COrderedReadAhead):
    // they are woken an eighth below it, so that each wake-up makes many items, not one.
    for (const std::size_t limit : {m_heldLimit, m_heldLimit / 2}) {
        const std::size_t low = limit - limit / 8;
        if (before > low && before - bytes <= low) {
            WakeReaders();
            return;
        }
    }
}

void CReaderPool::WakeReaders()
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
        for (auto it = m_jobs.rbegin(); it != m_jobs.rend() && !job; ++it)
            if ((*it)->HasWork())
                job = *it;
        if (!job) {
            m_readersWake.wait(lock);
            continue;
        }
        ++job->m_inside;
        lock.unlock();
        job->Visit(reader);
        lock.lock();
        if (--job->m_inside == 0)
            m_popWake.notify_all();
    }
}
