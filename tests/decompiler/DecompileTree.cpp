// Decompiles a folder of class files into a folder of sources, for trying the
// decompiler on real classes by hand: decompile_tree CLASSES OUT.
#include "ClassTree.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: decompile_tree CLASSES OUT\n";
        return 2;
    }
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    if (!DecompileClassTree(argv[1], argv[2], notDecompiled, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    for (const SNotDecompiled& n : notDecompiled)
        std::cerr << n.method << " not decompiled: " << n.reason << "\n";
    return notDecompiled.empty() ? 0 : 1;
}
