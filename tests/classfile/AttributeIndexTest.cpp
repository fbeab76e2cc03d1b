/*
 * Turns built or fixture class bytes into a parsed CJavaClass and checks which attributes
 * CAttributeIndex then finds, with what name, offset and length. Quietly does the parsing, and the
 * index is constructed from its result, which stays in a local for as long as the index is used.
 * Expected offsets come from the builder's layout, so they do not depend on the parser being
 * tested. Damaged and cut images check that the index ends where parsing ended.
 */
#include "AttributeIndex.h"
#include "ClassBuilder.h"
#include "DiagnosticsCapture.h"
#include "Fixtures.h"
#include "JavaClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Parses without a word, so that what the index writes can be told apart.
std::unique_ptr<CJavaClass> Quietly(std::vector<std::uint8_t> bytes)
{
    // The capture lives until the result has been returned, so whatever ParseImage writes is
    // swallowed and a capture opened afterwards starts empty.
    CDiagnosticsCapture quiet;
    return ParseImage(std::move(bytes));
}

// Copies the names in table order, duplicates included; an attribute with no name gives an empty
// string, so the list keeps one element per attribute.
std::vector<std::string> Names(std::span<const SAttribute> attributes)
{
    std::vector<std::string> names;
    for (const SAttribute& attribute : attributes)
        names.emplace_back(attribute.name);
    return names;
}

TEST(AttributeIndex, LocatesTheAttributesOfTheClassAndOfEachMember)
{
    CClassBuilder b;
    b.Field(0x0019, "LIMIT", "I", {b.Attribute("ConstantValue", {0, 1}), b.Attribute("Deprecated")});
    b.Method(0x0001, "run", "()V", {b.Code({b.LineNumberTable()})});
    // A method with no attributes, so that an empty table is checked between members that are
    // there and indexes that are not.
    b.Method(0x0401, "stop", "()V");
    b.ClassAttribute(b.Attribute("SourceFile", {0, 2}));
    const auto javaClass = Quietly(b.Build());
    const CClassBuilder::SLayout& layout = b.Layout();
    // Ends the test here if the image did not parse to its end, since the expectations below
    // assume whole tables.
    ASSERT_FALSE(javaClass->StoppedEarly());

    const CAttributeIndex index(*javaClass);
    EXPECT_EQ(Names(index.MemberAttributes(0)), (std::vector<std::string>{"ConstantValue", "Deprecated"}));
    // Code's own attributes are Code's to list.
    EXPECT_EQ(Names(index.MemberAttributes(1)), std::vector<std::string>{"Code"});
    EXPECT_TRUE(index.MemberAttributes(2).empty());
    // There are three members, 0 to 2, so index 3 is the first past the end; it gives an empty
    // span, the same as a member without attributes.
    EXPECT_TRUE(index.MemberAttributes(3).empty());
    EXPECT_EQ(Names(index.ClassAttributes()), std::vector<std::string>{"SourceFile"});

    // A member's first attribute follows its 6-byte header, the count and its own 6-byte header.
    const SAttribute& constant = index.MemberAttributes(0)[0];
    EXPECT_EQ(constant.offset, layout.fields[0] + 14);
    EXPECT_EQ(constant.length, 2u);
    // The second attribute starts after the 2 bytes of the first, at 14 + 2 = 16, and its own
    // 6-byte header puts its content at 22.
    EXPECT_EQ(index.MemberAttributes(0)[1].offset, layout.fields[0] + 22);
    EXPECT_EQ(index.MemberAttributes(0)[1].length, 0u);
    // The 2-byte count and one 6-byte attribute header lie between attributesCount and the
    // content: 2 + 6 = 8.
    EXPECT_EQ(index.ClassAttributes()[0].offset, layout.attributesCount + 8);
    EXPECT_EQ(javaClass->ReadU2(index.ClassAttributes()[0].offset), 2);

    // Compares addresses, not contents: the find must give a pointer into the same table that
    // MemberAttributes spans.
    EXPECT_EQ(index.FindMemberAttribute(0, "Deprecated"), &index.MemberAttributes(0)[1]);
    // LineNumberTable sits inside the Code attribute of member 1, and the lookup does not descend
    // into it.
    EXPECT_EQ(index.FindMemberAttribute(1, "LineNumberTable"), nullptr);
    EXPECT_EQ(index.FindMemberAttribute(7, "Code"), nullptr);
    EXPECT_NE(index.FindClassAttribute("SourceFile"), nullptr);
    EXPECT_EQ(index.FindClassAttribute("Code"), nullptr);
}

// An attribute whose name is no Utf8 entry is still located, with no name, and the ones after it too.
TEST(AttributeIndex, NamelessAttributeIsLocated)
{
    CClassBuilder b;
    const std::uint16_t classEntry = b.Class("Other");
    // The first attribute has name index 0 and the second names a Class entry instead of a Utf8
    // one. With nullopt the builder writes the real content size as the length, which is why the
    // first reads back as 3.
    b.Field(0x0002, "count", "I",
            {{0, {1, 2, 3}, std::nullopt}, {classEntry, {}, std::nullopt}, b.Attribute("Synthetic")});
    const auto javaClass = Quietly(b.Build());
    const CAttributeIndex index(*javaClass);
    EXPECT_EQ(Names(index.MemberAttributes(0)), (std::vector<std::string>{"", "", "Synthetic"}));
    EXPECT_EQ(index.MemberAttributes(0)[0].length, 3u);
    // Nameless attributes keep their places in the table, so Synthetic is found at position 2.
    EXPECT_EQ(index.FindMemberAttribute(0, "Synthetic"), &index.MemberAttributes(0)[2]);
}

// Where Parse stopped inside a member's table, the index keeps that member's
// attributes before the one that runs past the end, and nothing after.
TEST(AttributeIndex, StopsWhereParseStopped)
{
    CClassBuilder b;
    // The second attribute holds 2 bytes but declares 0xFFFFFFFF, so its length cannot fit in the
    // image and Parse stops there.
    b.Field(0x0002, "count", "I", {b.Attribute("Deprecated"), {b.Utf8("ConstantValue"), {0, 1}, 0xFFFFFFFF}});
    b.Method(0x0001, "run", "()V", {b.Code()});
    b.ClassAttribute(b.Attribute("SourceFile", {0, 2}));
    const auto javaClass = Quietly(b.Build());
    ASSERT_TRUE(javaClass->StoppedEarly());
    // The member whose table was cut is still recorded, while the method after it is not. That
    // makes index 1 below an index past the end.
    ASSERT_EQ(javaClass->m_members.size(), 1u);

    const CAttributeIndex index(*javaClass);
    EXPECT_EQ(Names(index.MemberAttributes(0)), std::vector<std::string>{"Deprecated"});
    EXPECT_TRUE(index.MemberAttributes(1).empty());
    EXPECT_TRUE(index.ClassAttributes().empty());
}

// The index is a view of what Parse recorded: diagnostics are the walk's to write.
TEST(AttributeIndex, WritesNoDiagnostics)
{
    // The pool's first entry has the unknown tag 0x1b, so parsing ends inside the pool; the other
    // builder parses on, but has bytes above 0x7F in a field name and an attribute name.
    CClassBuilder unknownTag;
    unknownTag.Raw({0x1b, 0, 0});
    unknownTag.Field(0x0002, "count", "I", {unknownTag.Attribute("Odd")});
    CClassBuilder oddAttribute;
    oddAttribute.Field(0x0002, "caf\xC3\xA9", "I", {oddAttribute.Attribute("Od\xC3\xA9")});
    for (CClassBuilder* b : {&unknownTag, &oddAttribute}) {
        const auto javaClass = Quietly(b->Build());
        // Opened after Quietly has returned, so the text checked can only come from constructing
        // the index.
        CDiagnosticsCapture diagnostics;
        const CAttributeIndex index(*javaClass);
        EXPECT_EQ(diagnostics.Text(), "");
    }
    const auto stopped = Quietly(unknownTag.Build());
    const CAttributeIndex index(*stopped);
    EXPECT_TRUE(index.ClassAttributes().empty());
    // Count takes in slot 0, and the entry at index 1 was the unreadable one, so slot 0 is what
    // remains.
    EXPECT_EQ(index.Pool().Count(), 1);
}

TEST(AttributeIndex, FixtureMethodsWithBodiesHaveCode)
{
    for (const char* name : {"Simple.class", "Members.class", "Shape.class", "module-info.class"}) {
        SCOPED_TRACE(name);
        const auto javaClass = Quietly(ReadFixture(name));
        ASSERT_FALSE(javaClass->StoppedEarly());
        const CAttributeIndex index(*javaClass);
        // Checks both directions: a method with a body must have Code, and a field or a bodiless
        // method must not.
        for (std::size_t i = 0; i < javaClass->m_members.size(); ++i) {
            const CJavaMember& member = javaClass->m_members[i];
            const bool body = member.m_kind == kindMethod && !(member.m_access & 0x0500);  // neither native nor abstract
            EXPECT_EQ(index.FindMemberAttribute(i, "Code") != nullptr, body) << member.m_name;
        }
        EXPECT_EQ(index.FindClassAttribute("Module") != nullptr, std::string(name) == "module-info.class");
        EXPECT_NE(index.FindClassAttribute("SourceFile"), nullptr);
    }
}

// Every prefix of a real class: each attribute the index finds lies inside the
// prefix and is the one the whole file has there.
TEST(AttributeIndex, EveryPrefixFindsAPrefixOfTheAttributes)
{
    const std::vector<std::uint8_t> whole = ReadFixture("Members.class");
    ASSERT_FALSE(whole.empty());
    const auto full = Quietly(whole);
    const CAttributeIndex fullIndex(*full);
    // ASSERT_LE returns from the lambda alone, which is enough to keep the loop from indexing past
    // the end of the longer table.
    auto samePrefix = [](std::span<const SAttribute> cut, std::span<const SAttribute> all) {
        ASSERT_LE(cut.size(), all.size());
        for (std::size_t i = 0; i < cut.size(); ++i) {
            EXPECT_EQ(cut[i].name, all[i].name);
            EXPECT_EQ(cut[i].offset, all[i].offset);
            EXPECT_EQ(cut[i].length, all[i].length);
        }
    };
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
        // The braces build a vector from the iterator pair, so each round parses its own copy of
        // the first length bytes.
        const auto cut = Quietly({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
        const CAttributeIndex index(*cut);
        auto check = [&](std::span<const SAttribute> cutTable, std::span<const SAttribute> fullTable) {
            // The offset is that of the content, so offset plus length is the first byte after the
            // attribute and may equal the prefix length.
            for (const SAttribute& attribute : cutTable)
                EXPECT_LE(attribute.offset + attribute.length, length);
            samePrefix(cutTable, fullTable);
        };
        for (std::size_t i = 0; i < cut->m_members.size(); ++i)
            check(index.MemberAttributes(i), fullIndex.MemberAttributes(i));
        // For most cuts the class table has not been reached and is empty, which passes as a
        // prefix of the full one.
        check(index.ClassAttributes(), fullIndex.ClassAttributes());
    }
}

} // namespace
