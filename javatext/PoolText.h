#pragma once

#include "ClassAttributes.h"
#include "ConstantPool.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A class's constant pool put into words as the JDK's javap writes it: the
// "Constant pool:" section of javap -v and the comments javap -c writes beside
// an operand. An index that names no entry, or an entry of the wrong kind where
// another is needed, reads "???"; the functions that write such text say why in
// *pDangling, when it is given and still empty. Refers to the pool and the image it was given.
class CPoolText
{
public:
    // pool: the indexed pool of image (as the attribute index holds it).
    CPoolText(std::span<const std::uint8_t> image, const CConstantPool& pool);
    CPoolText(const CPoolText&) = delete;
    CPoolText& operator=(const CPoolText&) = delete;

    // The comment for an instruction's operand, after "// ": "Method java/lang/Object."<init>":()V",
    // "String text", "class "[I"". A member of the class itself is named without its class.
    void AppendComment(std::string& out, long index, std::string* pDangling = nullptr) const;
    // What javap calls the entry's string value: the comment without the kind word.
    void AppendValue(std::string& out, long index, std::string* pDangling = nullptr) const;
    // Says in *pDangling (when given and still empty) that the entry at index is not of
    // the kinds whose bits (1 << tag) are in tags, where user needs one of them: "#5 is a
    // Utf8 entry where getfield needs a Fieldref". An index that names no entry is left
    // to the functions that write it.
    void CheckKind(long index, std::uint32_t tags, std::string_view user, std::string* pDangling) const;
    // Why the MethodHandle at index names what it cannot (empty when it names what it
    // should): a kind that is no reference kind, an entry that is no field or method
    // reference, or one of another kind than the handle's kind takes ("#9 is a
    // MethodHandle of kind 5 (REF_invokeVirtual) naming #7, a Fieldref entry, where it
    // needs a Methodref"). What the reference itself names is its own entry's problem.
    static std::string HandleProblem(const CConstantPool& pool, long index);
    static constexpr std::uint32_t Kinds(std::initializer_list<std::uint8_t> tags)
    {
        std::uint32_t bits = 0;
        for (const std::uint8_t tag : tags)
            bits |= std::uint32_t{1} << tag;
        return bits;
    }

    // The "Constant pool:" line and one line per entry, each ending in a newline;
    // each entry that names what the pool does not hold goes to *pDangling
    // ("constant pool entry #4: #9 is no Class entry").
    void AppendSection(std::string& out, std::vector<SProblem>* pDangling = nullptr) const;
    // How the section tells what entry index names that the pool does not hold (why).
    static std::string EntryProblem(int index, const std::string& why);
    // One entry's line as the section writes it, without the leading indent and
    // the newline: "#1 = Methodref          #2.#3          // java/lang/Object."<init>":()V".
    void AppendEntryLine(std::string& out, int index, std::string* pDangling = nullptr) const;
    // The indexes that hold an entry, in order (a Long or Double takes two, and is listed once).
    template <typename F>
    void ForEachEntry(F&& visit) const
    {
        for (int index = 1; index < m_pool.Count(); ++index)
            if (m_pool.GetEntry(index) != CConstantPool::kNoEntry)
                visit(index);
    }

private:
    void AppendEntryLine(std::string& out, int index, int width, std::string* pDangling) const;
    // How many columns the section's "#N" take: the digits of constant_pool_count, plus one.
    int NumberWidth() const;
    void AppendName(std::string& out, long utf8Index, std::string* pDangling) const;  // a name, javap-quoted
    void AppendText(std::string& out, long utf8Index, std::string* pDangling) const;  // a descriptor
    void AppendClass(std::string& out, long classIndex, std::string* pDangling) const;
    void AppendNameAndType(std::string& out, long natIndex, std::string* pDangling) const;
    void AppendRef(std::string& out, long refIndex, std::string* pDangling) const;  // Fieldref, Methodref, ...

    const CConstantPool& m_pool;
    std::uint16_t m_thisClass = 0;
};
