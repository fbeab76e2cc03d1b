#pragma once

#include "ClassAttributes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;

// A class file as the JDK's javap -v -p writes it, line for line: the header
// (path, time, size, SHA-256 checksum, source file), the version, flags and
// counts, the constant pool, every field and method with each of its
// attributes, and the class's attributes, raw indexes beside what they name.
// An attribute that is malformed is written up to the fault, then one line
// says where and why; the reasons are also kept in Problems().
class CVerboseText
{
public:
    // What the header says of the file the class came from.
    struct SSource {
        std::string_view path;     // as the user named it; ARCHIVE!/ENTRY for an entry
        std::int64_t modified = 0;  // seconds since the epoch: the file's time, or the entry's
    };

    // The class must have been parsed; it and attributes must outlive this.
    CVerboseText(const CJavaClass& javaClass, const CClassAttributes& attributes);

    // Appends the whole text; after each member it calls spill(), which may write
    // out what was appended, and stops (false) when spill() returns false.
    bool Append(std::string& out, const SSource& source, const std::function<bool()>& spill);

    // Every malformed attribute met while writing, by image offset, naming its owner.
    const std::vector<SProblem>& Problems() const { return m_problems; }
    // What the pool and the code name that the pool does not hold, in the text's order,
    // told as the pool and code texts tell it ("the code of method 3 at byte 4: #65535 is
    // no constant pool entry").
    const std::vector<SProblem>& Dangling() const { return m_dangling; }
    // Where each member's entry starts in out (as CJavaClass::m_members), for a spill()
    // that writes nothing out.
    const std::vector<std::size_t>& MemberOffsets() const { return m_memberOffsets; }

    // The StackMapTable of member's code as javap -v writes it, its first line indent
    // blanks in; nothing when the method has none. Returns false when it is malformed
    // (the text then ends in the line that says where and why).
    static bool AppendStackMapTable(std::string& out, const CJavaClass& javaClass, const CClassAttributes& attributes,
                                    std::size_t member, int indent);

    // "May 1, 2025": the date javap writes, in the machine's time zone.
    static std::string DateText(std::int64_t seconds);

private:
    const CJavaClass& m_class;
    const CClassAttributes& m_attributes;
    std::vector<SProblem> m_problems;
    std::vector<SProblem> m_dangling;
    std::vector<std::size_t> m_memberOffsets;
};
