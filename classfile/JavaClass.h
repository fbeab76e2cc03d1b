#pragma once

#include "JavaMember.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The record of one opened class file: what the viewer shows about the class
// and the bytes it was decoded from. Reading never throws; LoadImage reports
// through its result and Parse through the record.
class CJavaClass
{
public:
    enum AttributeKind : int {
        attrUnknown = -1,
        attrSourceFile = 0,
        attrConstantValue = 1,
        attrCode = 2,
        attrExceptions = 3,
        attrLineNumberTable = 4,
        attrLocalVariableTable = 5,
    };

    static constexpr std::uint32_t kMagic = 0xCAFEBABE;

    CJavaClass() = default;
    CJavaClass(const CJavaClass&) = delete;
    CJavaClass& operator=(const CJavaClass&) = delete;

    // Reads the whole file at path into m_image. False when it cannot be opened,
    // sized or read (or is larger than 2 GiB); then the record keeps its fresh
    // values and, when pReason is given, it receives the system's reason.
    bool LoadImage(const std::string& path, std::string* pReason = nullptr);
    // Takes the image from memory instead of a file, for archive entries, tests and the fuzzer.
    // False only when the bytes are larger than m_fileSize can hold.
    bool LoadBuffer(std::vector<std::uint8_t> bytes);

    // Decodes m_image into the fields below. Stops at the first thing that
    // cannot be located (the image ends early, a count or length runs past its
    // end, an unknown constant tag) and keeps what was decoded until then; see
    // StoppedEarly().
    void Parse();

    // The big-endian value at pos; 0 when it does not fit inside the image.
    std::uint16_t ReadU2(std::size_t pos) const;
    std::uint32_t ReadU4(std::size_t pos) const;

    // True when the image starts with 0xCAFEBABE.
    bool HasMagic() const;
    // True when Parse stopped before the end of the class structure.
    bool StoppedEarly() const { return m_bStoppedEarly; }

    // Member texts and interface names refer into m_image or m_texts: decoding copies no text
    // per member, and a file that names one long text many times cannot multiply it in memory.
    std::vector<std::string_view> m_interfaces;  // dotted interface names, class-file order
    std::uint32_t m_accessFlags = 0;        // class flags with bit 0x0020 (ACC_SUPER) cleared
    std::vector<CJavaMember> m_members;     // fields in file order, then methods; fixed after Parse
    std::int32_t m_fileSize = 0;
    std::string m_superName;                // empty for java.lang.Object and module-info
    std::string m_thisName;
    std::uint16_t m_majorVersion = 0;
    std::uint16_t m_minorVersion = 0;
    std::vector<std::uint8_t> m_image;
    std::deque<std::string> m_texts;  // dotted class names, each kept once (a deque never moves them)

    // Where and why Parse stopped early, e.g. "method 3 name index" at 812.
    bool m_bStoppedEarly = false;
    std::size_t m_stopOffset = 0;
    std::string m_stopReason;

private:
    AttributeKind ClassifyAttribute(const class CConstantPool& pool, std::size_t pos) const;
    void Stop(std::size_t offset, std::string reason);
    void ForgetDecoded();
};
