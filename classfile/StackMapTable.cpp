/*
 * Decodes the bytes of a StackMapTable attribute into frames with absolute code offsets. Decode
 * reads the entry count, then for each frame a type byte and whatever delta and type lists that
 * byte calls for, with ReadTypes filling the lists. A frame stores only its distance from the one
 * before, so frames must be decoded in order. A frame joins m_frames once it has passed its
 * checks, and the first fault ends decoding with its place and reason recorded.
 */
#include "StackMapTable.h"

#include "ByteCursor.h"

namespace {

// Reads count verification types into out; false, with the reason, at a fault.
bool ReadTypes(CByteCursor& cur, std::size_t count, std::vector<SVerificationType>& out, std::string& reason)
{
    // Each type takes at least one byte, so what is left bounds what a count may reserve.
    if (count > cur.Size() - cur.Pos()) {
        reason = "lists " + std::to_string(count) + " types, more than the attribute holds";
        return false;
    }
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        SVerificationType type;
        type.tag = cur.ReadU1();
        if (!cur.Ok()) {
            reason = "runs past the end of the attribute";
            return false;
        }
        if (type.tag > SVerificationType::tagUninitialized) {
            reason = "has a verification type of unknown tag " + std::to_string(type.tag);
            return false;
        }
        // These two tags are followed by a two-byte operand, so an Object takes three bytes where
        // an Integer takes one. The count check above assumes one byte for each, which is why this
        // read is checked again below.
        if (type.tag == SVerificationType::tagObject || type.tag == SVerificationType::tagUninitialized)
            type.value = cur.ReadU2();
        if (!cur.Ok()) {
            reason = "runs past the end of the attribute";
            return false;
        }
        out.push_back(type);
    }
    return true;
}

} // namespace

// The tests run upwards, so each range needs only its upper bound: 250 is past 247 and below 251,
// hence "chop".
const char* CStackMapTable::FrameKind(std::uint8_t frameType)
{
    if (frameType < 64)
        return "same";
    if (frameType < 128)
        return "same_locals_1_stack_item";
    if (frameType < 247)
        return "unknown";
    if (frameType == 247)
        return "same_locals_1_stack_item_frame_extended";
    if (frameType < 251)
        return "chop";
    if (frameType == 251)
        return "same_frame_extended";
    if (frameType < 255)
        return "append";
    return "full_frame";
}

// m_count holds the stored count even after a fault, so it can exceed m_frames.size(); loops over
// frames should use the vector's size.
bool CStackMapTable::Decode(std::span<const std::uint8_t> info, std::size_t infoOffset, std::uint32_t codeLength)
{
    *this = CStackMapTable();
    CByteCursor cur(info);
    m_count = cur.ReadU2();
    if (!cur.Ok()) {
        m_faultOffset = infoOffset;
        m_fault = "the attribute ends inside number_of_entries";
        return false;
    }
    std::int64_t previous = -1;
    for (std::size_t i = 0; i < m_count; ++i) {
        const std::size_t start = cur.Pos();
        std::string reason;
        // A fault inside a frame is placed at the frame's type byte, not at the byte where reading
        // stopped.
        auto fail = [&](std::string why) {
            m_faultOffset = infoOffset + start;
            m_fault = "frame " + std::to_string(i) + " " + why;
            return false;
        };
        SStackMapFrame frame;
        frame.frameType = cur.ReadU1();
        if (!cur.Ok())
            return fail("runs past the end of the attribute");
        const std::uint8_t type = frame.frameType;
        if (type >= 128 && type < 247)
            return fail("has the reserved frame_type " + std::to_string(type));
        if (type < 64) {
            frame.offsetDelta = type;
        } else if (type < 128) {
            // These types carry the delta in the type byte itself: 70 means a delta of 6 and one
            // stack item.
            frame.offsetDelta = static_cast<std::uint16_t>(type - 64);
            if (!ReadTypes(cur, 1, frame.stack, reason))
                return fail(reason);
        } else {
            frame.offsetDelta = cur.ReadU2();
            if (!cur.Ok())
                return fail("runs past the end of the attribute");
            if (type == 247) {
                if (!ReadTypes(cur, 1, frame.stack, reason))
                    return fail(reason);
            } else if (type >= 252 && type <= 254) {
                // The type gives the number of added locals: 253 - 251 = 2. Types 248 to 251 match
                // no branch here, as nothing follows their delta.
                if (!ReadTypes(cur, type - 251u, frame.locals, reason))
                    return fail(reason);
            } else if (type == 255) {
                const std::uint16_t locals = cur.ReadU2();
                // reason is still empty if the count itself could not be read, so the cursor's
                // state picks the text.
                if (!cur.Ok() || !ReadTypes(cur, locals, frame.locals, reason))
                    return fail(cur.Ok() ? reason : "runs past the end of the attribute");
                const std::uint16_t stack = cur.ReadU2();
                if (!cur.Ok() || !ReadTypes(cur, stack, frame.stack, reason))
                    return fail(cur.Ok() ? reason : "runs past the end of the attribute");
            }
        }
        // With previous starting at -1, the first offset equals its delta, and later ones add one
        // more, so offsets strictly rise. Deltas 5 and 3 give 5 and 5 + 1 + 3 = 9, which needs a
        // code length of at least 10. The 64-bit sum cannot wrap past the check.
        const std::int64_t offset = previous + 1 + frame.offsetDelta;
        if (offset >= codeLength)
            return fail("(offset_delta " + std::to_string(frame.offsetDelta) + ") runs past the end of the code");
        frame.offset = static_cast<std::uint32_t>(offset);
        previous = offset;
        m_frames.push_back(std::move(frame));
    }
    // Leftover bytes make the result false, but the frames already decoded stay in m_frames.
    if (cur.Pos() != info.size()) {
        m_faultOffset = infoOffset + cur.Pos();
        m_fault = "the attribute holds " + std::to_string(info.size() - cur.Pos()) + " bytes after its last frame";
        return false;
    }
    return true;
}
