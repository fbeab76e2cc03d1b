#include "ClassAttributes.h"
#include "Diagnostics.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "Sha256.h"
#include "VerboseText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Verbose(const CJavaClass& javaClass, std::vector<SProblem>* pProblems = nullptr)
{
    const CClassAttributes attributes(javaClass);
    CVerboseText verbose(javaClass, attributes);
    std::string out;
    verbose.Append(out, {"X.class", 0}, [] { return true; });
    if (pProblems)
        *pProblems = verbose.Problems();
    return out;
}

TEST(Sha256Test, KnownDigests)
{
    EXPECT_EQ(CSha256::Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const std::string abc = "abc";
    EXPECT_EQ(CSha256::Hex(std::span(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size())),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the block, so the padding takes a second one.
    const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(CSha256::Hex(std::span(reinterpret_cast<const std::uint8_t*>(two.data()), two.size())),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(VerboseTextTest, DateIsJavapsMediumDate)
{
    const char* previous = std::getenv("TZ");
    const std::string saved = previous ? previous : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(CVerboseText::DateText(0), "Jan 1, 1970");
    EXPECT_EQ(CVerboseText::DateText(1746057600), "May 1, 2025");
    EXPECT_EQ(CVerboseText::DateText(1694476800), "Sep 12, 2023");
    if (previous)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// Every byte of every attribute set to 0xff and to 0, one at a time: the text is always
// written (never a crash or a read outside the image), and an attribute that no
// longer reads says so in the text as well as in the problems.
TEST(VerboseTextTest, EveryDamagedByteIsBounded)
{
    const CDiagnostics::CScope quiet({});
    for (const char* name : {"verbose/TypeUses.class", "verbose/module-info.class", "verbose/Rec.class"}) {
        const std::vector<std::uint8_t> original = ReadFixture(name);
        ASSERT_FALSE(original.empty()) << name;
        std::vector<SProblem> problems;
        const std::string clean = Verbose(*ParseImage(original), &problems);
        EXPECT_TRUE(problems.empty()) << name << ": " << problems.front().reason;
        std::size_t damaged = 0;
        for (std::size_t at = 0; at < original.size(); ++at) {
            for (const std::uint8_t value : {std::uint8_t{0xff}, std::uint8_t{0}}) {
                if (original[at] == value)
                    continue;
                std::vector<std::uint8_t> bytes = original;
                bytes[at] = value;
                const auto javaClass = ParseImage(bytes);
                const std::string text = Verbose(*javaClass, &problems);
                ASSERT_FALSE(text.empty());
                if (!problems.empty()) {
                    ++damaged;
                    EXPECT_NE(text.find("error at "), std::string::npos) << name << " byte " << at;
                }
            }
        }
        EXPECT_GT(damaged, 10u) << name;
    }
}

} // namespace
