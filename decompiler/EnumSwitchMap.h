#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class CJavaClass;

// What the numbers of a switch on an enum stand for. javac makes a table for it: a synthetic
// class (Outer$1) holds static final int[] $SwitchMap$pkg$Enum, which its static initializer
// fills with one case number per constant (table[Enum.A.ordinal()] = 1, each in its own try
// that catches NoSuchFieldError), and the switch reads table[e.ordinal()]. Newer javac switches
// on e.ordinal() itself where the enum is in the same file.
struct SEnumSwitchMap {
    std::string enumName;                          // slashed
    std::map<std::int64_t, std::string> constants;  // case number -> the constant's name as stored

    // The table field of holder (whose slashed name is holderName), read from its static
    // initializer; false, with out unchanged, when the class, the field or any part of the
    // initializer is not exactly what javac writes for such tables.
    static bool Read(const CJavaClass& holder, std::string_view holderName, std::string_view field,
                     SEnumSwitchMap& out);
    // The constants of enumClass (whose slashed name is enumName) by ordinal, read from its static
    // initializer; false, with out unchanged, unless each constant is made there as javac makes
    // one (new E("NAME", ordinal, ...), or new of its body's class, which lookup finds) and every
    // constructor hands its name and ordinal on unchanged.
    static bool ReadOrdinals(const CJavaClass& enumClass, std::string_view enumName,
                             const std::function<const CJavaClass*(std::string_view)>& lookup, SEnumSwitchMap& out);
};
