/*
 * Checks what CClassMatcher reports for a class, and in which order, on one built with
 * CClassBuilder whose name, string, reference, field and method all hold the word count. Matches
 * are gathered as kind, member index and text, so one comparison covers all three.
 */
#include "ClassBuilder.h"
#include "ClassMatcher.h"
#include "Fixtures.h"
#include "JavaClass.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using SSeen = std::tuple<CClassMatcher::Kind, int, std::string>;

// A class named like its members, with a string and a reference to a member of its own.
std::unique_ptr<CJavaClass> Counter()
{
    CClassBuilder builder;
    const std::uint16_t self = builder.Class("org/count/Counter");
    builder.This(self);
    builder.String(builder.Utf8("count me"));
    builder.Methodref(self, builder.NameAndType(builder.Utf8("count"), builder.Utf8("()I")));
    // Fields are numbered before methods: total is member 0, the field count 1, the method count
    // 2.
    builder.Field(0x0002, "total", "I");
    builder.Field(0x0002, "count", "I");
    builder.Method(0x0001, "count", "()I");
    return ParseImage(builder.Build());
}

std::vector<SSeen> Seen(const CClassMatcher& matcher, const CJavaClass& javaClass, std::size_t stopAfter = 100)
{
    std::vector<SSeen> seen;
    matcher.ForEachMatch(javaClass, [&](const CClassMatcher::SMatch& match) {
        seen.emplace_back(match.m_kind, match.m_member, std::string(match.m_text));
        // False ends the walk. With stopAfter 2 the second match gives 2 < 2, and no third is
        // delivered.
        return seen.size() < stopAfter;
    });
    return seen;
}

TEST(ClassMatcherTest, SaysWhatMatchedAndWhichMember)
{
    const auto counter = Counter();
    ASSERT_FALSE(counter->StoppedEarly());
    using K = CClassMatcher;
    // COUNT finds lower-case names here. A match that is not a member has the index -1.
    EXPECT_EQ(Seen(CClassMatcher(K::whatNames, "COUNT", true, true), *counter),
              (std::vector<SSeen>{{K::kindClass, -1, "class org.count.Counter"},
                                  {K::kindMember, 1, "private int count"},
                                  {K::kindMember, 2, "public int count ()"}}));
    EXPECT_EQ(Seen(CClassMatcher(K::whatStrings, "me", false, true), *counter),
              (std::vector<SSeen>{{K::kindString, -1, "\"count me\""}}));
    EXPECT_EQ(Seen(CClassMatcher(K::whatRefs, "org.count.Counter.count", false, true), *counter),
              (std::vector<SSeen>{{K::kindRef, -1, "uses org.count.Counter.count:()I"}}));
    // The caller may stop after any match.
    EXPECT_EQ(Seen(CClassMatcher(K::whatNames, "count", true, true), *counter, 2).size(), 2u);
}

} // namespace
