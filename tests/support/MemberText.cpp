/*
 * Copies decoded members and interface names into strings of their own, so the results can be
 * compared and printed after the class record is gone.
 */
#include "MemberText.h"

std::vector<SMemberText> SMemberText::Of(const CJavaClass& javaClass)
{
    std::vector<SMemberText> members;
    for (const auto& m : javaClass.m_members)
        members.push_back({m.m_kind, std::string(m.m_name), m.m_access, std::string(m.m_descriptor)});
    return members;
}

std::ostream& operator<<(std::ostream& out, const SMemberText& m)
{
    // Access prints in hex, as 0x21; the stream is then set back to decimal for whatever follows.
    return out << (m.kind == kindField ? "field " : "method ") << m.name << " " << m.descriptor << " 0x" << std::hex
               << m.access << std::dec;
}

std::vector<std::string> InterfacesOf(const CJavaClass& javaClass)
{
    return {javaClass.m_interfaces.begin(), javaClass.m_interfaces.end()};
}
