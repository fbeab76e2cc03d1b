/*
 * Reads type annotations from hand-written bytes and checks the fields kept, the reason given for
 * bad input and the limit on nesting. A CByteCursor supplies the bytes, a reader built on it moves
 * it forward and fills the annotation, and Reason holds the text when a read fails.
 * CTypeAnnotationReader expects a target and a path before the annotation, while
 * CRawAnnotationReader starts at the annotation itself.
 */
#include "TypeAnnotation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct STypeCase {
    const char* name;
    // In LocalVariable, 0x40 is followed by one range (start 5, length 67, index 3), a path of 0
    // steps, type 9 and 0 elements.
    std::vector<std::uint8_t> bytes;
    // Compared in full, numbers included: a target type is given in hexadecimal, an element tag in
    // decimal, so 'x' appears as 120.
    std::string reason;  // empty when it reads
};

void PrintTo(const STypeCase& row, std::ostream* out) { *out << row.name; }

class TypeAnnotationCaseTest : public testing::TestWithParam<STypeCase>
{
};

TEST_P(TypeAnnotationCaseTest, Reads)
{
    const STypeCase& row = GetParam();
    CByteCursor cur(row.bytes);
    CTypeAnnotationReader reader(cur);
    STypeAnnotation annotation;
    EXPECT_EQ(reader.Read(annotation), row.reason.empty());
    EXPECT_EQ(reader.Reason(), row.reason);
}

// After each target: path length, steps, then the annotation (type #9, no elements unless given).
INSTANTIATE_TEST_SUITE_P(
    Targets, TypeAnnotationCaseTest,
    testing::Values(
        STypeCase{"Field", {0x13, 0, 0, 9, 0, 0}, ""},
        STypeCase{"TypeArgumentPath", {0x13, 2, 3, 0, 0, 0, 0, 9, 0, 0}, ""},
        STypeCase{"LocalVariable", {0x40, 0, 1, 0, 5, 0, 67, 0, 3, 0, 0, 9, 0, 0}, ""},
        STypeCase{"Cast", {0x47, 0, 4, 0, 0, 0, 9, 0, 0}, ""},
        STypeCase{"Bound", {0x12, 0, 1, 0, 0, 9, 0, 0}, ""},
        STypeCase{"WithElement", {0x16, 1, 0, 0, 9, 0, 1, 0, 10, 'I', 0, 11}, ""},
        STypeCase{"UnknownTarget", {0x30, 0}, "has the unknown target_type 0x30"},
        STypeCase{"UnknownPathKind", {0x13, 1, 7, 0, 0, 9, 0, 0}, "has a type path step of unknown kind 7"},
        STypeCase{"LongPath", {0x13, 200, 0, 0}, "has a type path of 200 steps, more than the attribute holds"},
        STypeCase{"ManyRanges", {0x40, 0xff, 0xff, 0}, "lists 65535 local variable ranges, more than the attribute holds"},
        STypeCase{"Truncated", {0x13, 0, 0}, "runs past the end of the attribute"},
        STypeCase{"BadElementTag", {0x13, 0, 0, 9, 0, 1, 0, 10, 'x', 0, 11},
                  "has an element value of unknown tag 120"}));

TEST(TypeAnnotationTest, KeepsTargetAndPath)
{
    // Two ranges, (5, 67, 3) and (80, 1, 3), then two path steps, (3, 1) and (0, 0), then type 9
    // without elements.
    const std::vector<std::uint8_t> bytes = {0x40, 0, 2, 0, 5, 0, 67, 0, 3, 0, 80, 0, 1, 0, 3,
                                             2, 3, 1, 0, 0, 0, 9, 0, 0};
    CByteCursor cur(bytes);
    CTypeAnnotationReader reader(cur);
    STypeAnnotation annotation;
    ASSERT_TRUE(reader.Read(annotation)) << reader.Reason();
    EXPECT_STREQ(STypeAnnotation::TargetName(annotation.targetType), "LOCAL_VARIABLE");
    ASSERT_EQ(annotation.locals.size(), 2u);
    EXPECT_EQ(annotation.locals[1].startPc, 80);
    EXPECT_EQ(annotation.locals[1].index, 3);
    ASSERT_EQ(annotation.path.size(), 2u);
    EXPECT_EQ(annotation.path[0].kind, 3);
    EXPECT_EQ(annotation.path[0].argument, 1);
    EXPECT_EQ(annotation.annotation.typeIndex, 9);
    // The cursor must end exactly behind the annotation, since in a table the next one would start
    // there.
    EXPECT_EQ(cur.Pos(), bytes.size());
}

// Nesting is bounded: an annotation inside an annotation a hundred deep is refused, not recursed into.
TEST(TypeAnnotationTest, DeepNestingIsRefused)
{
    std::vector<std::uint8_t> bytes;
    // Each round opens an annotation of type 9 with one element, named by 10, whose tag '@' says
    // that its value is another annotation.
    for (int i = 0; i < 100; ++i)
        bytes.insert(bytes.end(), {0, 9, 0, 1, 0, 10, '@'});
    // The innermost annotation has no elements, which completes the bytes, so the depth is the one
    // reason left to refuse them.
    bytes.insert(bytes.end(), {0, 9, 0, 0});
    CByteCursor cur(bytes);
    CRawAnnotationReader reader(cur);
    SRawAnnotation annotation;
    EXPECT_FALSE(reader.ReadAnnotation(annotation));
    // Looks for part of the message, so the test does not depend on the exact limit.
    EXPECT_NE(reader.Reason().find("nest more than"), std::string::npos) << reader.Reason();
}

} // namespace

// The target types the format defines are exactly those with a name and a kind of target_info.
TEST(TypeAnnotationTest, EveryNamedTargetHasItsInfo)
{
    using T = STypeAnnotation;
    // An int counter, because a std::uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int type = 0; type < 256; ++type) {
        const auto t = static_cast<std::uint8_t>(type);
        // Compares two yes-or-no answers, so a type that has a name but no info fails, and so does
        // the reverse.
        EXPECT_EQ(T::TargetName(t) == nullptr, T::InfoOf(t) == T::Info::unknown) << type;
    }
    // The loop shows just that some info exists; these three check that it is the right kind.
    EXPECT_EQ(T::InfoOf(T::exceptionParameter), T::Info::catch_);
    EXPECT_EQ(T::InfoOf(T::resourceVariable), T::Info::localVariable);
    EXPECT_EQ(T::InfoOf(T::methodReferenceTypeArgument), T::Info::typeArgument);
}
