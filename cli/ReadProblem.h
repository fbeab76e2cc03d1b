#pragma once

#include <string>
#include <utility>
#include <vector>

// Something a command could not read, or read only in part: where (the path as
// a message shows it, and an entry's name in its source), why, and what kind of failure it is, so that each command
// decides its exit status by the kind and never by the words.
struct SReadProblem {
    enum Kind {
        kindUnreadable,       // the path itself could not be opened or read
        kindEmpty,            // the path is a source with no classes
        kindPassedOver,       // a part of a folder its walk passed over
        kindEntryUnreadable,  // an entry of a source could not be read
        kindNotClassFile,
        kindNoMemory,         // left out for want of memory
        kindStopped,          // a source ended early: its budget is spent, or there is no room for more
        kindDamaged,          // read as far as it could be decoded
        kindLeftOut,          // read, but left out of what the command does with it
    };

    Kind kind;
    std::string path;
    std::string reason;
    // For an entry: its name inside its source.
    std::string entry = {};
    // For a part passed over: whether it may hold classes never listed (a folder that could not be listed).
    bool unlisted = false;
    // For a source that stopped: the entries it did not read, by path and by name in the source.
    std::vector<std::pair<std::string, std::string>> notRead = {};
};
