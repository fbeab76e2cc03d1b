// javac's table for a switch on an enum is read only in the exact shape javac writes: each
// damage to the synthetic class that holds it leaves the table unread, and the switch falls
// back as a read of any other field of that class does.
#include "ClassTree.h"
#include "EnumSwitchMap.h"
#include "JdkForTests.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include "AttributeIndex.h"
#include "JavaClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kSource =
    "public class Table {\n"
    "    enum Dir { N, E, S, W }\n"
    "    static int f(Dir d) { switch (d) { case W: return 1; case E: return 2; default: return 0; } }\n"
    "}\n";

bool Parsed(const Bytes& image, CJavaClass& javaClass)
{
    if (!javaClass.LoadBuffer(image))
        return false;
    javaClass.Parse();
    return !javaClass.StoppedEarly();
}

// Replaces the first from with to, inside the static initializer's code or, without one, anywhere.
bool Replace(Bytes& image, const Bytes& from, const Bytes& to, bool inInitializer)
{
    auto begin = image.begin();
    auto end = image.end();
    CJavaClass javaClass;
    if (inInitializer) {
        if (!Parsed(image, javaClass))
            return false;
        const CAttributeIndex index(javaClass);
        for (std::size_t m = 0; m < javaClass.m_members.size(); ++m)
            if (javaClass.m_members[m].m_name == "<clinit>")
                if (const SAttribute* code = index.FindMemberAttribute(m, "Code")) {
                    // max_stack, max_locals and code_length come before the code.
                    begin = image.begin() + code->offset + 8;
                    end = begin + javaClass.ReadU4(code->offset + 4);
                }
    }
    const auto at = std::search(begin, end, from.begin(), from.end());
    if (at == end)
        return false;
    std::copy(to.begin(), to.end(), at);
    return true;
}

Bytes Text(const char* text)
{
    return Bytes(text, text + std::char_traits<char>::length(text));
}

struct SDamage {
    const char* what;
    const char* file;  // the class damaged
    std::function<bool(Bytes&)> damage;
    const char* reason = "a field of an anonymous or local class";
};

const SDamage kDamages[] = {
    {"a constant given 0, which the table holds for the constants it does not name", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0x04, 0x4f}, {0x03, 0x4f}, true); }},  // iconst_1 iastore
    {"two constants given one number", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0x05, 0x4f}, {0x04, 0x4f}, true); }},
    {"a number stored into a byte array", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0x04, 0x4f}, {0x04, 0x54}, true); }},
    {"a handler that drops the error by pop", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0xa7, 0x00, 0x04, 0x4b}, {0xa7, 0x00, 0x04, 0x57}, true); }},  // goto +4; astore_0
    {"a store's jump to its handler", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0xa7, 0x00, 0x04, 0x4b}, {0xa7, 0x00, 0x03, 0x4b}, true); }},
    {"another error caught", "Table$1.class",
     [](Bytes& b) { return Replace(b, Text("NoSuchFieldError"), Text("NoSuchFieldErrox"), false); }},
    {"the number of another method than ordinal", "Table$1.class",
     [](Bytes& b) { return Replace(b, Text("\x07ordinal"), Text("\x07ordinam"), false); }},
    {"a holder that is not synthetic", "Table$1.class",
     [](Bytes& b) {
         CJavaClass javaClass;
         if (!Parsed(b, javaClass))
             return false;
         const std::size_t flags = CAttributeIndex(javaClass).Pool().EndPos();
         b[flags] = static_cast<std::uint8_t>(b[flags] & ~0x10);
         return true;
     }},
    {"the table read at another index than the ordinal", "Table.class",
     [](Bytes& b) { return Replace(b, Text("\x07ordinal"), Text("\x07ordinam"), false); },
     "an enum switch's table read at another index than the enum's ordinal"},
};

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DecompilerEnumSwitchTest, OnlyJavacsTableIsRead)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("enum-switch");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path file = SubFolder(scratch, "java") / "Table.java";
    std::ofstream(file) << kSource;
    const SProgramRun run = RunProgram(jdk.Tool("javac"), {"-d", classes.string(), file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    CJavaClass holder;
    ASSERT_TRUE(Parsed(ReadBytes(classes / "Table$1.class"), holder));
    SEnumSwitchMap map;
    ASSERT_TRUE(SEnumSwitchMap::Read(holder, "Table$1", "$SwitchMap$Table$Dir", map));
    EXPECT_EQ(map.enumName, "Table$Dir");
    EXPECT_EQ(map.constants, (std::map<std::int64_t, std::string>{{1, "W"}, {2, "E"}}));
    EXPECT_FALSE(SEnumSwitchMap::Read(holder, "Table$1", "$SwitchMap$Table$Other", map));

    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), SubFolder(scratch, "source").string(), notDecompiled, error))
        << error;
    EXPECT_TRUE(notDecompiled.empty());
    EXPECT_NE(ReadText(scratch.Path() / "source" / "Table.java").find("case W:\n"), std::string::npos);

    int row = 0;
    for (const SDamage& d : kDamages) {
        const fs::path damaged = SubFolder(scratch, "damaged" + std::to_string(++row));
        fs::copy(classes, damaged);
        Bytes image = ReadBytes(damaged / d.file);
        ASSERT_TRUE(d.damage(image)) << d.what;
        std::ofstream(damaged / d.file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                                 static_cast<std::streamsize>(image.size()));
        notDecompiled.clear();
        ASSERT_TRUE(DecompileClassTree(damaged.string(), SubFolder(scratch, "out" + std::to_string(row)).string(),
                                       notDecompiled, error))
            << error;
        ASSERT_EQ(notDecompiled.size(), 1u) << d.what;
        EXPECT_EQ(notDecompiled[0].method, "Table.f(Table.Dir)") << d.what;
        EXPECT_EQ(notDecompiled[0].reason, d.reason) << d.what;
    }
}
