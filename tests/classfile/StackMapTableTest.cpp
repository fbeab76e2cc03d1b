/*
 * Decodes hand-written StackMapTable contents and checks the frames, their offsets in the code and
 * the fault reported for a damaged table. Decode takes the attribute's bytes, their offset in the
 * file and the length of the code; it fills m_frames up to the first fault and describes that in
 * m_fault and m_faultOffset.
 */
#include "StackMapTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The bytes start at the 2-byte number of entries; the attribute's name and length are not part of
// them.
struct SFrameCase {
    const char* name;
    std::vector<std::uint8_t> info;  // the attribute's bytes
    std::uint32_t codeLength;
    std::size_t frames;              // decoded before any fault
    std::string fault;               // empty for a clean table
    std::size_t faultOffset;         // relative to the attribute
};

void PrintTo(const SFrameCase& row, std::ostream* out) { *out << row.name; }

class StackMapFrameTest : public testing::TestWithParam<SFrameCase>
{
};

TEST_P(StackMapFrameTest, Decodes)
{
    const SFrameCase& row = GetParam();
    CStackMapTable table;
    // Any base other than 0 will do: it shows that the fault offset is reported relative to the
    // file and not to the attribute.
    constexpr std::size_t kInfoOffset = 100;
    EXPECT_EQ(table.Decode(row.info, kInfoOffset, row.codeLength), row.fault.empty());
    EXPECT_EQ(table.m_frames.size(), row.frames);
    EXPECT_EQ(table.m_fault, row.fault);
    // The offset has a meaning only beside a fault, so a clean table's is not compared.
    if (!row.fault.empty()) {
        EXPECT_EQ(table.m_faultOffset, kInfoOffset + row.faultOffset);
    }
}

// A fault inside a frame is placed at the frame's first byte: in UnknownTag the bad tag is byte 3,
// but the offset is 2. In PastTheCode frame 0 is at 5, so frame 1 would be at 5 + 65535 + 1 =
// 65541, far past the 100 bytes of code.
INSTANTIATE_TEST_SUITE_P(
    Frames, StackMapFrameTest,
    testing::Values(
        SFrameCase{"Empty", {0, 0}, 10, 0, "", 0},
        // same (5), same_locals_1_stack_item (int), chop 1 (delta 2), same_frame_extended (delta 3),
        // append (float, Object #7), full_frame (locals: this; stack: uninitialized 4).
        SFrameCase{"EveryKind",
                   {0, 6, 5, 64 + 1, 1, 250, 0, 2, 251, 0, 3, 253, 0, 1, 2, 7, 0, 7, 255, 0, 0, 0, 1, 6, 0, 1, 8, 0, 4},
                   40, 6, "", 0},
        SFrameCase{"ExtendedStackItem", {0, 1, 247, 0, 9, 4}, 20, 1, "", 0},
        SFrameCase{"PastTheCode", {0, 2, 5, 251, 0xff, 0xff}, 100, 1,
                   "frame 1 (offset_delta 65535) runs past the end of the code", 3},
        SFrameCase{"ReservedType", {0, 1, 200}, 100, 0, "frame 0 has the reserved frame_type 200", 2},
        SFrameCase{"UnknownTag", {0, 1, 64, 9}, 100, 0, "frame 0 has a verification type of unknown tag 9", 2},
        SFrameCase{"Truncated", {0, 2, 5}, 100, 1, "frame 1 runs past the end of the attribute", 3},
        SFrameCase{"ShortObject", {0, 1, 64, 7, 0}, 100, 0, "frame 0 runs past the end of the attribute", 2},
        SFrameCase{"HugeLocalCount", {0, 1, 255, 0, 0, 0xff, 0xff, 1}, 100, 0,
                   "frame 0 lists 65535 types, more than the attribute holds", 2},
        SFrameCase{"NoCount", {0}, 100, 0, "the attribute ends inside number_of_entries", 0},
        SFrameCase{"Trailing", {0, 1, 5, 0}, 100, 1, "the attribute holds 1 bytes after its last frame", 3}));

TEST(StackMapTableTest, OffsetsFollowTheDeltas)
{
    CStackMapTable table;
    // Three frames: type 3, type 4, and type 251 with its delta of 10 in two bytes. The small
    // types are their own delta.
    ASSERT_TRUE(table.Decode(std::vector<std::uint8_t>{0, 3, 3, 4, 251, 0, 10}, 0, 30));
    ASSERT_EQ(table.m_frames.size(), 3u);
    // The first frame's offset is its delta as it stands; the 1 is added from the second frame on.
    EXPECT_EQ(table.m_frames[0].offset, 3u);
    EXPECT_EQ(table.m_frames[1].offset, 8u);   // 3 + 4 + 1
    EXPECT_EQ(table.m_frames[2].offset, 19u);  // 8 + 10 + 1
    EXPECT_STREQ(CStackMapTable::FrameKind(251), "same_frame_extended");
    EXPECT_STREQ(CStackMapTable::FrameKind(64), "same_locals_1_stack_item");
}

} // namespace
