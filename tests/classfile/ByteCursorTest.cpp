#include "ByteCursor.h"
#include "JavaClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(ByteCursor, ReadsBigEndian)
{
    CJavaClass javaClass;
    javaClass.LoadBuffer({0xCA, 0xFE, 0xBA, 0xBE, 0x00, 0x2D});
    EXPECT_EQ(javaClass.ReadU4(0), 0xCAFEBABEu);
    EXPECT_EQ(javaClass.ReadU2(4), 45);
    // A read that does not fit gives 0 instead of the bytes past the end.
    EXPECT_EQ(javaClass.ReadU2(5), 0);
    EXPECT_EQ(javaClass.ReadU4(3), 0u);
    EXPECT_EQ(javaClass.ReadU2(std::numeric_limits<std::size_t>::max()), 0);
}

TEST(ByteCursor, FirstFailureIsStickyAndRemembersWhere)
{
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    CByteCursor cursor(bytes);
    EXPECT_EQ(cursor.ReadU2(), 0x0102);
    EXPECT_EQ(cursor.ReadU2(), 0);  // one byte left
    EXPECT_FALSE(cursor.Ok());
    EXPECT_EQ(cursor.FailPos(), 2u);
    EXPECT_EQ(cursor.Pos(), 2u);
    // The byte that is left is not handed out once the run has failed.
    EXPECT_EQ(cursor.ReadU1(), 0);
    EXPECT_EQ(cursor.FailPos(), 2u);
}

TEST(ByteCursor, HugeLengthsCannotWrapAround)
{
    const std::vector<std::uint8_t> bytes(8);
    CByteCursor cursor(bytes, 4);
    EXPECT_FALSE(cursor.Fits(4, std::numeric_limits<std::uint64_t>::max()));
    EXPECT_FALSE(cursor.Fits(std::numeric_limits<std::size_t>::max(), 1));
    EXPECT_TRUE(cursor.Fits(8, 0));
    EXPECT_TRUE(cursor.ReadBytes(std::numeric_limits<std::size_t>::max()).empty());
    EXPECT_FALSE(cursor.Ok());
    EXPECT_EQ(cursor.Pos(), 4u);

    CByteCursor skipper(bytes, 4);
    EXPECT_FALSE(skipper.Skip(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(skipper.Pos(), 4u);

    CByteCursor outside(bytes, 9);
    EXPECT_FALSE(outside.Ok());
    EXPECT_EQ(outside.ReadU1(), 0);
}

} // namespace
