#pragma once

#include "JavaClass.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// A decoded member as plain values, so tests compare members and print them when they differ.
struct SMemberText {
    MemberKind kind;
    std::string name;
    std::uint16_t access;
    std::string descriptor;

    bool operator==(const SMemberText&) const = default;

    // Every member of a record, in record order.
    static std::vector<SMemberText> Of(const CJavaClass& javaClass);
};

std::ostream& operator<<(std::ostream& out, const SMemberText& m);

// The interface names of a record as plain strings.
std::vector<std::string> InterfacesOf(const CJavaClass& javaClass);
