#include <cstdio>

// Stands in until the window joins the program.
int RunWindow(int, char**)
{
    std::fputs("tessarin: the window is not built yet; use --print\n", stderr);
    return 1;
}
