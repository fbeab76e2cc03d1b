/*
 * Walks a source's listed classes one by one and hands each match to the caller. The constructor
 * opens the source, then every Next reads, parses and matches a single class, so the caller
 * repeats it until it returns false. Trouble with one class goes into m_problems and the walk goes
 * on; a spent read budget or a callback returning false sets m_bStopped and ends it.
 */
#include "SourceSearch.h"

#include "JavaClass.h"

#include <new>

CSourceSearch::CSourceSearch(const std::string& sourcePath, CClassMatcher matcher)
    : m_source(CClassSource::Open(sourcePath)), m_matcher(std::move(matcher))
{
    if (m_source.m_kind == CClassSource::kindEntries)
        return;
    m_failure = m_source.m_kind == CClassSource::kindNone ? m_source.m_reason : "it holds one class, not many";
    // With the list empty Total() is 0, so Finished() holds at once and Next returns before it
    // uses m_pEntries.
    m_source.m_listed.clear();
}

bool CSourceSearch::Next(const Found& found)
{
    if (Finished())
        return false;
    CEntrySource& entries = *m_source.m_pEntries;
    // m_next moves on before the read, so a class that fails still counts in Done() and is not
    // tried again.
    const std::size_t index = m_source.m_listed[m_next++];
    const std::string& entry = entries.Entries()[index];
    try {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        if (!entries.Read(index, bytes, &reason)) {
            m_problems.push_back({entry, reason});
            // Every later read would fail the same way.
            m_bStopped = entries.BudgetSpent();
            return !Finished();
        }
        CJavaClass javaClass;
        javaClass.LoadBuffer(std::move(bytes));
        if (!javaClass.HasMagic()) {
            m_problems.push_back({entry, "not a class file"});
            return !Finished();
        }
        javaClass.Parse();
        const bool stopped = javaClass.StoppedEarly();
        if (stopped)
            m_problems.push_back({entry, "damaged, searched up to byte " + std::to_string(javaClass.m_stopOffset)});
        const std::string path = m_source.EntryPath(index);
        // What the search reads of the pool that names what the pool does not hold is damage,
        // told unless the class already is for stopping early.
        std::string dangling;
        if (!m_matcher.ForEachMatch(javaClass, [&](const CClassMatcher::SMatch& match) {
                return found(entry, path, match);
            }, stopped ? nullptr : &dangling))
            m_bStopped = true;
        if (!dangling.empty())
            m_problems.push_back({entry, std::move(dangling), true});
    } catch (const std::bad_alloc&) {
        m_problems.push_back({entry, "not enough memory to search it"});
    }
    return !Finished();
}
