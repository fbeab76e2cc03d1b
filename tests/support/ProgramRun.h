#pragma once

#include <string>
#include <vector>

// The outcome of running a program to its end.
struct SProgramRun {
    int exitCode = -1;  // -1 when it could not be started or did not exit normally
    std::string out;    // everything it wrote to standard output
    std::string err;    // everything it wrote to standard error
    long peakKiB = 0;   // its peak resident size
};

// How a run differs from the plain one.
struct SProgramOptions {
    std::string stdoutPath;  // standard output goes to this file (e.g. /dev/full) instead of being collected
};

// Runs the program at path with args (argv[0] is path), standard input empty,
// both outputs collected in full (through temporary files, so neither can block).
SProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                       const SProgramOptions& options = {});
