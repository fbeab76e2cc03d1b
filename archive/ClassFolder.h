#pragma once

#include "EntrySource.h"
#include "PassedOver.h"

#include <memory>
#include <string>
#include <vector>

// Every .class file under a folder, at any depth, named by its path relative
// to the folder ("a/b/X.class"), in byte order of that whole path. Symbolic
// links are followed, but no folder is entered twice, so a link loop ends.
class CClassFolder : public CEntrySource
{
public:
    // Lists the folder. False, with pReason set to the system's words ("No such
    // file or directory", "Not a directory"), when folder cannot be listed at all;
    // what is passed over below it goes to Problems() instead.
    bool Open(const std::string& folder, std::string* pReason = nullptr);

    // Reads the file as it is now. False for a file that is gone, unreadable,
    // not a regular file ("Not a regular file", without waiting on a pipe) or too large.
    bool Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason = nullptr) override;
    // The file's time as it is now.
    std::int64_t ModifiedTime(std::size_t index) const override;
    // A copy: each read opens its file afresh, so readers share nothing.
    std::unique_ptr<CEntrySource> OpenAnother(std::shared_ptr<CInflateBudget> budget = nullptr) const override;

    // What was passed over: a folder that cannot be listed, a link that leads
    // nowhere or back to a folder already listed.
    const std::vector<SPassedOver>& Problems() const { return m_problems; }

private:
    std::string m_folder;
    std::vector<SPassedOver> m_problems;
};
