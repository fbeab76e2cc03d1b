/*
 * Checks what CClassMatcher reports for classes built in memory: the kind of each match, the
 * member it belongs to and the text written for it. Each test builds a small class with
 * CClassBuilder, has ParseImage read it and runs matchers over it through Seen, which turns the
 * callbacks of ForEachMatch into a list. Apart from the check of stopping early, lists are
 * compared whole, so an extra, missing or reordered match fails too.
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
    // Fields and then methods are numbered in one run: total is member 0, the field count 1 and
    // the method count 2.
    CClassBuilder builder;
    const std::uint16_t self = builder.Class("org/count/Counter");
    builder.This(self);
    builder.String(builder.Utf8("count me"));
    builder.Methodref(self, builder.NameAndType(builder.Utf8("count"), builder.Utf8("()I")));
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
        // False ends the search: with stopAfter 2 the first match gives 1 < 2 and goes on, the
        // second gives 2 < 2 and stops.
        return seen.size() < stopAfter;
    });
    return seen;
}

TEST(ClassMatcherTest, SaysWhatMatchedAndWhichMember)
{
    const auto counter = Counter();
    ASSERT_FALSE(counter->StoppedEarly());
    using K = CClassMatcher;
    // A name holding the text twice, as org.count.Counter does, gives one match; total gives none.
    // -1 stands where no member is concerned.
    EXPECT_EQ(Seen(CClassMatcher(K::whatNames, "COUNT", true, true), *counter),
              (std::vector<SSeen>{{K::kindClass, -1, "class org.count.Counter"},
                                  {K::kindMember, 1, "private int count"},
                                  {K::kindMember, 2, "public int count ()"}}));
    EXPECT_EQ(Seen(CClassMatcher(K::whatStrings, "me", false, true), *counter),
              (std::vector<SSeen>{{K::kindString, -1, "\"count me\""}}));
    // The reference to the class alone has no ".count" after Counter, so just the method reference
    // is found; the search for the bare class name below finds both.
    EXPECT_EQ(Seen(CClassMatcher(K::whatRefs, "org.count.Counter.count", false, true), *counter),
              (std::vector<SSeen>{{K::kindRef, -1, "uses org.count.Counter.count:()I"}}));
    // A class NAME may be slashed as the class file writes it, also before a member.
    EXPECT_EQ(Seen(CClassMatcher(K::whatRefs, "org/count/Counter.count", false, true), *counter),
              (std::vector<SSeen>{{K::kindRef, -1, "uses org.count.Counter.count:()I"}}));
    EXPECT_EQ(Seen(CClassMatcher(K::whatRefs, "ORG/COUNT/COUNTER", true, true), *counter),
              (std::vector<SSeen>{{K::kindRef, -1, "uses org.count.Counter"},
                                  {K::kindRef, -1, "uses org.count.Counter.count:()I"}}));
    // The caller may stop after any match.
    EXPECT_EQ(Seen(CClassMatcher(K::whatNames, "count", true, true), *counter, 2).size(), 2u);
}

// Texts holding a newline, a tab and a backslash, in names, strings and references.
std::unique_ptr<CJavaClass> Escapes()
{
    // The first string holds a real newline, the second a backslash and the letter n, so the rows
    // can tell the two apart.
    CClassBuilder builder;
    builder.This(builder.Class("p/Odd\tName"));
    builder.String(builder.Utf8("line\nbreak"));
    builder.String(builder.Utf8("back\\nslash"));
    builder.Methodref(builder.Class("q/Tab\tbed"), builder.NameAndType(builder.Utf8("go\n"), builder.Utf8("()V")));
    builder.Field(0x0002, "two\nlines", "I");
    return ParseImage(builder.Build());
}

TEST(ClassMatcherTest, MatchesTheDecodedTextAndWritesItEscaped)
{
    const auto escapes = Escapes();
    ASSERT_FALSE(escapes->StoppedEarly());
    using K = CClassMatcher;
    struct SRow {
        K::What what;
        std::string wanted;
        std::vector<SSeen> seen;
    };
    const SRow rows[] = {
        {K::whatStrings, "\n", {{K::kindString, -1, "\"line\\nbreak\""}}},
        // Typed, \n is a backslash and an n; the escape's own letters find nothing.
        {K::whatStrings, "\\n", {{K::kindString, -1, "\"back\\\\nslash\""}}},
        {K::whatStrings, "u000a", {}},
        {K::whatStrings, "\\", {{K::kindString, -1, "\"back\\\\nslash\""}}},
        {K::whatNames, "\t", {{K::kindClass, -1, "class p.Odd\\u0009Name"}}},
        {K::whatNames, "o\nl", {{K::kindMember, 0, "private int two\\u000alines"}}},
        {K::whatNames, "u000a", {}},
        {K::whatRefs,
         "q.Tab\tbed",
         {{K::kindRef, -1, "uses q.Tab\\u0009bed"}, {K::kindRef, -1, "uses q.Tab\\u0009bed.go\\u000a:()V"}}},
        {K::whatRefs, "q.Tab\tbed.go\n", {{K::kindRef, -1, "uses q.Tab\\u0009bed.go\\u000a:()V"}}},
        {K::whatRefs, "q.Tab\\u0009bed", {}},
    };
    for (const SRow& row : rows)
        EXPECT_EQ(Seen(CClassMatcher(row.what, row.wanted, false, true), *escapes), row.seen) << row.wanted;
}

} // namespace
