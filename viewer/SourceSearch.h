#pragma once

#include "ClassMatcher.h"
#include "ClassSource.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One search of every class of a source (an archive, a runtime image, a folder),
// a class at a time, so that the caller can do other work between classes. It
// matches as `tessarin --find` does, tells what the command line tells, and stops
// where the source's budget is spent.
class CSourceSearch
{
public:
    // Told of each match with the class's entry in the source and its path; false stops the search.
    using Found = std::function<bool(const std::string& entry, const std::string& path,
                                     const CClassMatcher::SMatch& match)>;

    CSourceSearch(const std::string& sourcePath, CClassMatcher matcher);

    // Why the source cannot be searched at all; empty when it can.
    const std::string& Failure() const { return m_failure; }
    std::size_t Total() const { return m_source.m_listed.size(); }
    std::size_t Done() const { return m_next; }
    bool Finished() const { return m_bStopped || m_next >= Total(); }

    // Searches the next class. False once there is none left, or found stopped the search.
    bool Next(const Found& found);

    // A class that could not be searched, or only in part, or was searched whole but
    // names what its pool does not hold (damaged): its entry and why.
    struct SProblem {
        std::string entry;
        std::string reason;
        bool searched = false;  // searched in full, and damaged
    };
    const std::vector<SProblem>& Problems() const { return m_problems; }

private:
    CClassSource m_source;
    CClassMatcher m_matcher;
    std::string m_failure;
    std::size_t m_next = 0;
    bool m_bStopped = false;
    std::vector<SProblem> m_problems;
};
