#pragma once

// The window lives in a module of the program (tessarin-window.so), so that
// `tessarin --print` and `--help` start without loading Qt.
class CWindowModule
{
public:
    static constexpr const char* kFileName = "tessarin-window.so";
    static constexpr const char* kEntryName = "TessarinRunWindow";

    // Loads the module and runs the window on path (null for none), with argv for
    // Qt's own switches; its exit status, or 1 with a message on standard error
    // when the module cannot be loaded.
    static int Run(int argc, char** argv, const char* path);
};
