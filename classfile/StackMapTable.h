#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One verification_type_info. value is the pool index of a Class (tag 7) or the
// offset of the new instruction (tag 8); 0 for the others.
struct SVerificationType {
    enum Tag : std::uint8_t {
        tagTop = 0,
        tagInteger = 1,
        tagFloat = 2,
        tagDouble = 3,
        tagLong = 4,
        tagNull = 5,
        tagUninitializedThis = 6,
        tagObject = 7,
        tagUninitialized = 8,
    };
    std::uint8_t tag = tagTop;
    std::uint16_t value = 0;
};

// One stack_map_frame as stored: its type byte, the offset delta it stores or
// implies, and the locals and stack items it lists.
struct SStackMapFrame {
    std::uint8_t frameType = 0;
    std::uint16_t offsetDelta = 0;
    std::uint32_t offset = 0;  // the code offset the frame applies to
    std::vector<SVerificationType> locals;
    std::vector<SVerificationType> stack;
};

// The frames of one StackMapTable attribute. Decoding is bounded by the
// attribute's bytes and checks each frame against the code it describes; it
// stops at the first frame that cannot be trusted and keeps the ones before it.
class CStackMapTable
{
public:
    // info: the attribute's bytes, which start at infoOffset in the image;
    // codeLength: the length of the code array the frames describe. False when
    // something is malformed; then m_faultOffset and m_fault say where and why.
    bool Decode(std::span<const std::uint8_t> info, std::size_t infoOffset, std::uint32_t codeLength);

    // The kind javap names a frame type by: "same", "append", "full_frame".
    static const char* FrameKind(std::uint8_t frameType);

    std::uint16_t m_count = 0;  // number_of_entries as stored
    std::vector<SStackMapFrame> m_frames;
    std::size_t m_faultOffset = 0;  // an image offset
    std::string m_fault;            // "frame 3 (offset_delta 65535) runs past the end of the code"
};
