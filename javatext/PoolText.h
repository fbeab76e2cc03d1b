#pragma once

#include "ConstantPool.h"

#include <cstdint>
#include <span>
#include <string>

// A class's constant pool put into words as the JDK's javap writes it: the
// "Constant pool:" section of javap -v and the comments javap -c writes beside
// an operand. An index that names no entry, or an entry of the wrong kind where
// another is needed, reads "???". Refers to the pool and the image it was given.
class CPoolText
{
public:
    // pool: the indexed pool of image (as the attribute index holds it).
    CPoolText(std::span<const std::uint8_t> image, const CConstantPool& pool);
    CPoolText(const CPoolText&) = delete;
    CPoolText& operator=(const CPoolText&) = delete;

    // The comment for an instruction's operand, after "// ": "Method java/lang/Object."<init>":()V",
    // "String text", "class "[I"". A member of the class itself is named without its class.
    void AppendComment(std::string& out, long index) const;
    // What javap calls the entry's string value: the comment without the kind word.
    void AppendValue(std::string& out, long index) const;

    // The "Constant pool:" line and one line per entry, each ending in a newline.
    void AppendSection(std::string& out) const;
    // One entry's line as the section writes it, without the leading indent and
    // the newline: "#1 = Methodref          #2.#3          // java/lang/Object."<init>":()V".
    void AppendEntryLine(std::string& out, int index) const;
    // The indexes that hold an entry, in order (a Long or Double takes two, and is listed once).
    template <typename F>
    void ForEachEntry(F&& visit) const
    {
        for (int index = 1; index < m_pool.Count(); ++index)
            if (m_pool.GetEntry(index) != CConstantPool::kNoEntry)
                visit(index);
    }

private:
    void AppendEntryLine(std::string& out, int index, int width) const;
    // How many columns the section's "#N" take: the digits of constant_pool_count, plus one.
    int NumberWidth() const;
    void AppendName(std::string& out, long utf8Index) const;      // a name, javap-quoted
    void AppendText(std::string& out, long utf8Index) const;      // a descriptor
    void AppendClass(std::string& out, long classIndex) const;
    void AppendNameAndType(std::string& out, long natIndex) const;
    void AppendRef(std::string& out, long refIndex) const;         // Fieldref, Methodref, InterfaceMethodref

    const CConstantPool& m_pool;
    std::uint16_t m_thisClass = 0;
};
