// Names as source writes them: locals named from their types when the class file names none,
// a local class by its simple name, a class or package that is no identifier under its safe
// name, and a member that is none left out and told.
#include "ClassAttributes.h"
#include "ClassBuilder.h"
#include "ClassTree.h"
#include "JdkForTests.h"
#include "SourceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

TEST(SourceNamesTest, LocalsAreNamedFromTheirTypes)
{
    // The name comes from the last part of the class name, after any package, $ and leading
    // digits, with a small first letter: p/Outer$1Item gives item. If nothing is left, as in
    // p/Outer$1, or the result is a keyword, it is object. Each array dimension adds an s to the
    // element's word, so [[D goes from double to doubless.
    const struct {
        const char* descriptor;
        const char* name;
    } kCases[] = {
        {"I", "i"},
        {"Z", "flag"},
        {"J", "l"},
        {"Ljava/lang/String;", "string"},
        {"Ljava/util/List;", "list"},
        {"Ljava/util/Map$Entry;", "entry"},
        {"Lp/Outer$1Item;", "item"},
        {"Lp/Outer$1;", "object"},
        {"Ljava/lang/Class;", "object"},  // "class" is a keyword
        {"[I", "ints"},
        {"[Ljava/lang/String;", "strings"},
        {"[[D", "doubless"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CSourceNames::LocalName(c.descriptor), c.name) << c.descriptor;
}

// The entries hold the class, its outer class, its simple name and its flags. An empty outer class
// with a simple name marks a local class; with both empty the class is anonymous and cannot be
// named in source.
TEST(SourceNamesTest, ALocalClassGoesByItsSimpleName)
{
    SClassAttributes attributes;
    attributes.innerClasses.push_back({"p/Outer$1Item", "", "Item", 0});
    attributes.innerClasses.push_back({"p/Outer$1Item$Part", "p/Outer$1Item", "Part", 0});
    attributes.innerClasses.push_back({"p/Outer$1", "", "", 0});
    CSourceNames names;
    names.Learn(attributes);
    EXPECT_TRUE(names.IsLocal("p/Outer$1Item"));
    EXPECT_FALSE(names.IsLocal("p/Outer$1"));
    EXPECT_TRUE(names.IsUnnameable("p/Outer$1"));
    EXPECT_EQ(names.ClassName("p/Outer$1Item"), "Item");
    // A member of a local class is written through the local name, without the package or Outer,
    // because a local class has no qualified name in Java.
    EXPECT_EQ(names.ClassName("p/Outer$1Item$Part"), "Item.Part");
    EXPECT_EQ(names.TypeName("[Lp/Outer$1Item;"), "Item[]");
}

TEST(SourceNamesTest, APartThatIsNoIdentifierIsWrittenUnderItsSafeName)
{
    // Keywords and names with a leading digit get an underscore in front, a character no
    // identifier may hold becomes one, and an empty name turns into a single underscore. The $ is
    // legal in Java and stays.
    const struct {
        const char* stored;
        const char* safe;
    } kCases[] = {
        {"Plain", "Plain"}, {"native", "_native"}, {"package", "_package"}, {"contains-WZ4Q5Ns", "contains_WZ4Q5Ns"},
        {"1st", "_1st"},    {"", "_"},             {"..", "__"},            {"a$b", "a$b"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CSourceNames::SafeName(c.stored), c.safe) << c.stored;

    SClassAttributes attributes;
    // This entry is what tells that the last $ separates a member class from its outer class, so
    // the name below is written with a dot there.
    attributes.innerClasses.push_back({"kotlin/native/Outer$default", "kotlin/native/Outer", "default", 0});
    CSourceNames names;
    names.Learn(attributes);
    EXPECT_EQ(names.ClassName("java/util/Map"), "java.util.Map");
    // Has to be checked before the next calls: names that needed no change are not recorded, and
    // the two lookups that follow each add an entry.
    EXPECT_TRUE(names.Renamed().empty());
    EXPECT_EQ(names.ClassName("kotlin/native/Outer$default"), "kotlin._native.Outer._default");
    // Asking for an array type records the class alone, so the key is scala.package without
    // brackets.
    EXPECT_EQ(names.TypeName("[Lscala/package;"), "scala._package[]");
    const std::map<std::string, std::string, std::less<>> renamed = {
        {"kotlin.native.Outer.default", "kotlin._native.Outer._default"}, {"scala.package", "scala._package"}};
    EXPECT_EQ(names.Renamed(), renamed);
}

namespace {

// The number of locals is fixed at 1, which suits the methods built here: each has either this or
// a single one-slot parameter. A method with more would need another value.
CClassBuilder::SAttribute Code(CClassBuilder& builder, std::uint16_t stack, const std::vector<std::uint8_t>& code)
{
    return CClassBuilder::AttributeOf(builder.Utf8("Code"), CClassBuilder::CodeBody(stack, 1, code));
}

// aload_0; invokespecial java/lang/Object.<init>()V; return
std::vector<std::uint8_t> ObjectConstructor(CClassBuilder& builder)
{
    const std::uint16_t init = builder.Methodref(
        builder.Class("java/lang/Object"), builder.NameAndType(builder.Utf8("<init>"), builder.Utf8("()V")));
    // Class files store numbers with the high byte first, so the pool index is split in that
    // order.
    return {0x2a, 0xb7, static_cast<std::uint8_t>(init >> 8), static_cast<std::uint8_t>(init), 0xb1};
}

}  // namespace

// Kotlin and Scala name what Java cannot spell: a package kotlin.native, a class package, a method
// default or contains-WZ4Q5Ns. The class and package go by their safe names; a member is left out
// with a comment and told, a method whose code names one falls back, and an annotation that names
// one is left out and told. What is written compiles.
TEST(SourceNamesTest, NamesJavaCannotSpellAreNeverWrittenAsTheyAre)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    CScratchFolder scratch("unspelled");
    fs::create_directories(scratch / "classes" / "q");
    fs::create_directories(scratch / "classes" / "p" / "native");
    // A class whose own name is a keyword. It is part of the tree so that the signature of the
    // method same, which becomes q._package, has a class to refer to when the source is compiled
    // again.
    CClassBuilder used("q/package");
    used.Method(0x0001, "<init>", "()V", {Code(used, 1, ObjectConstructor(used))});
    scratch.Write("classes/q/package.class", used.Build());

    CClassBuilder builder("p/native/default");
    // The field that cannot be spelled stands next to one that can, which shows that only the
    // former is left out.
    builder.Field(0x0001, "na-me", "I");
    builder.Field(0x0001, "ok", "I");
    builder.Method(0x0001, "<init>", "()V", {Code(builder, 1, ObjectConstructor(builder))});
    // iload_0; ireturn
    builder.Method(0x0009, "default", "(I)I", {Code(builder, 1, {0x1a, 0xac})});
    builder.Method(0x0009, "contains-WZ4Q5Ns", "(I)I", {Code(builder, 1, {0x1a, 0xac})});
    // iload_0; invokestatic default(I)I; ireturn
    const std::uint16_t call =
        builder.Methodref(builder.ThisClass(), builder.NameAndType(builder.Utf8("default"), builder.Utf8("(I)I")));
    builder.Method(0x0009, "calls", "(I)I",
                   {Code(builder, 1, {0x1a, 0xb8, static_cast<std::uint8_t>(call >> 8), static_cast<std::uint8_t>(call), 0xac})});
    // iload_0; iconst_1; iadd; ireturn
    builder.Method(0x0009, "fine", "(I)I", {Code(builder, 2, {0x1a, 0x04, 0x60, 0xac})});
    // aload_0; areturn, annotated @java.lang.Deprecated @q.Mark(default = 1)
    std::vector<std::uint8_t> annotations;
    CClassBuilder::PutU2(annotations, 2);
    CClassBuilder::PutU2(annotations, builder.Utf8("Ljava/lang/Deprecated;"));
    CClassBuilder::PutU2(annotations, 0);
    CClassBuilder::PutU2(annotations, builder.Utf8("Lq/Mark;"));
    CClassBuilder::PutU2(annotations, 1);
    CClassBuilder::PutU2(annotations, builder.Utf8("default"));
    annotations.push_back('I');
    CClassBuilder::PutU2(annotations, builder.Integer(1));
    builder.Method(0x0009, "same", "(Lq/package;)Lq/package;",
                   {Code(builder, 1, {0x2a, 0xb0}), builder.Attribute("RuntimeVisibleAnnotations", annotations)});
    scratch.Write("classes/p/native/default.class", builder.Build());

    const fs::path source = SubFolder(scratch, "source");
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree((scratch / "classes").string(), source.string(), notDecompiled, error)) << error;
    // Classes appear under their safe names here, also as parameter types, but the member keeps
    // its stored name so that it can be found in the class file. The order is part of the check:
    // the field first, then the methods as they were added.
    const std::vector<std::pair<std::string, std::string>> told = {
        {"p._native._default.na-me", "its name is no Java identifier"},
        {"p._native._default.default(int)", "its name is no Java identifier"},
        {"p._native._default.contains-WZ4Q5Ns(int)", "its name is no Java identifier"},
        {"p._native._default.calls(int)", "a call of default, whose name is no Java identifier"},
        {"p._native._default.same(q._package)", "its annotation @q.Mark names what is no Java identifier"},
    };
    // Fatal, because the loop indexes both lists by the length of one.
    ASSERT_EQ(notDecompiled.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(notDecompiled[i].method, told[i].first);
        EXPECT_EQ(notDecompiled[i].reason, told[i].second);
    }
    // Folders and file follow the safe names, as javac wants a public class in a file of the same
    // name.
    const std::string unit = ReadText(source / "p" / "_native" / "_default.java");
    for (const char* piece : {"package p._native;\n", "public class _default {\n", "    public int ok;\n",
                              "    // p._native._default.na-me not decompiled: its name is no Java identifier\n",
                              "    // p._native._default.contains-WZ4Q5Ns(int) not decompiled: its name is no Java identifier\n",
                              "    @java.lang.Deprecated\n    public static q._package same(q._package ",
                              "    public _default() {\n"})
        EXPECT_NE(unit.find(piece), std::string::npos) << piece << "\n" << unit;
    // The semicolon limits this to a declaration, since the comment about the left-out field still
    // holds na-me.
    EXPECT_EQ(unit.find("na-me;"), std::string::npos) << unit;
    // The blank in front matters: the comment about the method has a dot before default, and the
    // constructor is written _default(, so neither matches.
    EXPECT_EQ(unit.find(" default("), std::string::npos) << unit;
    EXPECT_EQ(unit.find("q.Mark"), std::string::npos) << unit;

    const fs::path again = SubFolder(scratch, "again");
    std::vector<std::string> args = {"-d", again.string()};
    // The sources are compiled together, because _default refers to q._package.
    for (const std::string& file : JavaSources(source))
        args.push_back(file);
    const SProgramRun run = RunProgram(Jdk17()->Tool("javac"), args);
    EXPECT_EQ(run.exitCode, 0) << run.err << unit;
}
