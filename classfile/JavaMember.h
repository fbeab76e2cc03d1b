#pragma once

#include <cstdint>
#include <string>

enum MemberKind : std::int32_t {
    kindMethod = 0,
    kindField = 1,
};

// One field or method of a class, as the class file stores it.
class CJavaMember
{
public:
    CJavaMember() = default;
    CJavaMember(MemberKind kind, std::string name, std::uint16_t access, std::string descriptor)
        : m_kind(kind), m_name(std::move(name)), m_access(access), m_descriptor(std::move(descriptor))
    {
    }

    MemberKind m_kind = kindMethod;
    std::string m_name;          // simple name as stored: main, <init>, count
    std::uint16_t m_access = 0;  // access flags as stored; no bit cleared
    std::string m_descriptor;    // as stored: I, ([Ljava/lang/String;)V
};
