#pragma once

#include <cstdint>
#include <string_view>

enum MemberKind : std::int32_t {
    kindMethod = 0,
    kindField = 1,
};

// One field or method of a class, as the class file stores it. The texts refer
// into the record that decoded the member (its image, or the texts it keeps
// beside it), so a member lives no longer than its record; one made by hand
// refers to whatever texts it was given.
class CJavaMember
{
public:
    CJavaMember() = default;
    CJavaMember(MemberKind kind, std::string_view name, std::uint16_t access, std::string_view descriptor)
        : m_kind(kind), m_access(access), m_name(name), m_descriptor(descriptor)
    {
    }

    MemberKind m_kind = kindMethod;
    std::uint16_t m_access = 0;       // access flags as stored; no bit cleared
    std::string_view m_name;          // simple name as stored: main, <init>, count
    std::string_view m_descriptor;    // as stored: I, ([Ljava/lang/String;)V
};
