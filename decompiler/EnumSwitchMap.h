#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CJavaClass;

// The table javac makes for a switch on an enum: a synthetic class (Outer$1) holds
// static final int[] $SwitchMap$pkg$Enum, which its static initializer fills with one case
// number per constant (table[Enum.A.ordinal()] = 1, each in its own try that catches
// NoSuchFieldError); a switch then reads table[e.ordinal()]. What each number stands for.
struct SEnumSwitchMap {
    std::string enumName;                          // slashed
    std::map<std::int64_t, std::string> constants;  // case number -> the constant's name as stored

    // The table field of holder (whose slashed name is holderName), read from its static
    // initializer; false, with out unchanged, when the class, the field or any part of the
    // initializer is not exactly what javac writes for such tables.
    static bool Read(const CJavaClass& holder, std::string_view holderName, std::string_view field,
                     SEnumSwitchMap& out);
};
