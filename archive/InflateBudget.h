#pragma once

#include <atomic>
#include <cstdint>
#include <cstdint>

// What one source may inflate in all, shared by every reader of it, on any
// thread: each byte made room for or inflated is taken from it, and once it runs
// out it stays spent, so every later read is refused.
class CInflateBudget
{
public:
    // Entries that share their compressed data can each stay below the entry bound
    // and still inflate without end; everything read from one source together may
    // inflate to the entry bound plus this many times the source's file size.
    static constexpr std::uint64_t kMaxTotalRatio = 100;
    static std::uint64_t ForFileSize(std::uint64_t fileSize, std::uint64_t entryBound)
    {
        const std::uint64_t largest = (UINT64_MAX - entryBound) / kMaxTotalRatio;
        return entryBound + kMaxTotalRatio * (fileSize < largest ? fileSize : largest);
    }

    explicit CInflateBudget(std::uint64_t bytes) : m_left(bytes) {}

    // Takes n bytes; false, and spent from then on, when fewer are left.
    bool Take(std::uint64_t n)
    {
        std::uint64_t left = m_left.load();
        do {
            if (n > left) {
                m_bSpent.store(true);
                m_left.store(0);
                return false;
            }
        } while (!m_left.compare_exchange_weak(left, left - n));
        return true;
    }
    std::uint64_t Left() const { return m_left.load(); }
    bool Spent() const { return m_bSpent.load(); }

private:
    std::atomic<std::uint64_t> m_left;
    std::atomic<bool> m_bSpent = false;
};
