#pragma once

#include <string>
#include <utility>
#include <vector>

// A method the decompiler left as bytecode, and why.
struct SNotDecompiled {
    std::string method;  // Outer.Inner.name(int, java.lang.String)
    std::string reason;
};

// One compilation unit of Java source.
struct SSourceUnit {
    std::string path;  // relative: java/util/Map.java; empty for a class with no usable name
    std::string text;
    std::vector<SNotDecompiled> notDecompiled;
    // Other classes the text names under a safe name, their names being no Java identifiers:
    // {kotlin.native.Foo, kotlin._native.Foo}.
    std::vector<std::pair<std::string, std::string>> renamed;
};
