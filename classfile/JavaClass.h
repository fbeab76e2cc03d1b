#pragma once

#include "JavaClassState.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

class CRegularFile;

// The record of one opened class file: what the viewer shows about the class
// (the decoded state it inherits) and the bytes it was decoded from. Reading
// never throws; LoadImage reports through its result and Parse through the record.
class CJavaClass : public SJavaClassState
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
    // What is kept of a file that is no class file: its magic, which says what it is.
    static constexpr std::size_t kHeadSize = 4;
    // The largest image a record holds: m_fileSize counts in 31 bits.
    static constexpr std::uint64_t kMaxImage = std::numeric_limits<std::int32_t>::max();

    CJavaClass() = default;
    CJavaClass(const CJavaClass&) = delete;
    CJavaClass& operator=(const CJavaClass&) = delete;

    // Reads the file at path into m_image: all of it for a class file, only its
    // first bytes for any other file (m_fileSize is the file's length either way).
    // False when it cannot be opened, sized or read (or is a class file larger
    // than 2 GiB); then the record holds nothing decoded and, when pReason is
    // given, it receives the system's reason, or "not enough memory to read it".
    bool LoadImage(const std::string& path, std::string* pReason = nullptr);
    // What a record keeps of an open file, into image: all of it for a class file,
    // its first kHeadSize bytes for any other, so that a large file that is no class
    // file is not read whole. False on a read error or a class file larger than
    // kMaxImage; then pReason, when given, receives the reason.
    static bool ReadImage(const CRegularFile& file, std::vector<std::uint8_t>& image, std::string* pReason = nullptr);
    // Takes the image from memory instead of a file, for archive entries, tests and the fuzzer.
    // fileSize, when given, is the length of the file bytes came from (for a file
    // that is no class file, bytes may be its first bytes only).
    // False only when the size is larger than m_fileSize can hold.
    bool LoadBuffer(std::vector<std::uint8_t> bytes);
    bool LoadBuffer(std::vector<std::uint8_t> bytes, std::uint64_t fileSize);

    // Decodes m_image into the fields below. Stops at the first thing that
    // cannot be located (the image ends early, a count or length runs past its
    // end, an unknown constant tag) and keeps what was decoded until then; see
    // StoppedEarly().
    void Parse();

    // The big-endian value at pos; 0 when it does not fit inside the image.
    std::uint16_t ReadU2(std::size_t pos) const;
    std::uint32_t ReadU4(std::size_t pos) const;

    // Lets go of the layout (the pool's index, where the attributes lie) for a holder of many
    // records that reads only the decoded fields: nothing is looked up in the record after.
    void ForgetLayout() { m_layout = SClassLayout(); }

    // True when the image starts with 0xCAFEBABE.
    bool HasMagic() const;
    // True when Parse stopped before the end of the class structure.
    bool StoppedEarly() const { return m_bStoppedEarly; }

    std::int32_t m_fileSize = 0;
    std::vector<std::uint8_t> m_image;

private:
    class CParser;

    // Resets every decoded field: whatever was decoded refers into the old image.
    void ForgetDecoded() { static_cast<SJavaClassState&>(*this) = SJavaClassState(); }
};
