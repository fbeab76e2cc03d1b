/*
 * Runs the built program with --diff on files made for the purpose and compares its output, its
 * messages and its exit status exactly. A class starts as a default shape that a test edits;
 * BuildClass turns the shape into class file bytes, which are written alone or packed into a jar,
 * a folder or a runtime image. Tables hold the cases that differ only in their data, and separate
 * tests cover matching across containers, JSON, damaged input and failed writes. The tests of a
 * suite share one scratch folder, set up before the first of them, so their file names must not
 * clash.
 */
#include "ClassBuilder.h"
#include "ImageMaker.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// One class as the pairs below describe it, built with the class builder.
struct SMemberShape {
    // The raw flags as the class file stores them. 0x0012, for example, is private (0x0002) with
    // final (0x0010).
    std::uint16_t access;
    std::string name;
    std::string descriptor;  // a field's unless it starts with '('
};

// The defaults are the common starting point of both sides of a pair, so a difference in the
// output comes just from the edits. Changing a default changes the expected lines of many rows.
// Names are written with slashes, as in the class file, and come out with dots: p/Sample is
// printed as p.Sample.
struct SClassShape {
    std::string name = "p/Sample";
    std::uint16_t access = 0x0021;  // public, with ACC_SUPER as javac writes it
    std::string super = "java/lang/Object";
    std::vector<std::string> interfaces = {"java/lang/Runnable"};
    // The order is kept in the file, and tests rely on it: among the methods run is 0, step is 1
    // and hidden is 2, the number that the message about a cut class names.
    std::vector<SMemberShape> members = {
        {0x0001, "count", "I"},
        {0x0002, "secret", "Ljava/lang/String;"},
        {0x0001, "run", "()V"},
        {0x0004, "step", "(I)V"},
        {0x0002, "hidden", "()V"},
    };
    std::uint16_t major = 61;
    // An int and not a 16-bit value, so that -1 can mean "no entry" while 0 remains a valid set of
    // flags.
    int innerAccess = -1;  // the flags of an InnerClasses entry for the class itself, when >= 0
};

// Builds the bytes of a class file from a shape. Interfaces and members are added in the order of
// the shape, which matters to the tests that check the order of the output lines.
std::vector<std::uint8_t> BuildClass(const SClassShape& shape)
{
    CClassBuilder builder;
    // The pool index is kept because it is needed twice: for the class itself and for the
    // InnerClasses entry that has to point to the same class.
    const std::uint16_t self = builder.Class(shape.name);
    builder.This(self).Super(builder.Class(shape.super)).Access(shape.access).Version(shape.major);
    for (const auto& name : shape.interfaces)
        builder.Interface(builder.Class(name));
    for (const auto& member : shape.members) {
        // A method descriptor starts with its parameter list, so "(I)V" makes a method and "I" a
        // field.
        if (member.descriptor.starts_with("("))
            builder.Method(member.access, member.name, member.descriptor);
        else
            builder.Field(member.access, member.name, member.descriptor);
    }
    if (shape.innerAccess >= 0) {
        // The body is a count of one, then four 16-bit values: the class itself, its outer class,
        // its simple name and its flags, ten bytes in all. A braced list is evaluated from left to
        // right, so the pool entries are also added in that order. The outer and simple names are
        // fixed and fit the default p/Sample.
        std::vector<std::uint8_t> body;
        CClassBuilder::PutU2(body, 1);
        for (const std::uint16_t value : {self, builder.Class("p/Outer"), builder.Utf8("Sample"),
                                          static_cast<std::uint16_t>(shape.innerAccess)})
            CClassBuilder::PutU2(body, value);
        builder.ClassAttribute(builder.Attribute("InnerClasses", std::move(body)));
    }
    return builder.Build();
}

// Finds the first member of that name, whatever its descriptor. The reference points into the
// vector, so use it before adding or removing members. A name that does not exist throws, so that
// a mistyped edit ends the test instead of quietly changing nothing.
SMemberShape& Member(SClassShape& shape, const std::string& name)
{
    for (auto& member : shape.members)
        if (member.name == name)
            return member;
    throw std::logic_error("no member " + name);
}

// Takes out each member of that name, whatever its descriptor. Unlike Member, it does nothing when
// there is none.
void Remove(SClassShape& shape, const std::string& name)
{
    std::erase_if(shape.members, [&](const SMemberShape& member) { return member.name == name; });
}

// Shape, an interface with one abstract method.
void MakeInterface(SClassShape& shape)
{
    // 0x0601 is public (0x0001), interface (0x0200) and abstract (0x0400). The flags are replaced
    // and not added to, since an interface does not carry the default's ACC_SUPER.
    shape.access = 0x0601;
    shape.interfaces = {};
    shape.members = {{0x0401, "draw", "()V"}};
}

// This has to stay above the tables that use it: objects of one source file are initialized in the
// order of their definitions, and the tables copy its text while they are built. DiffPairTest also
// uses it to tell which exit status to expect.
const std::string kNoChange = "0 classes removed, 0 added, 0 changed; 0 members removed, 0 added, 0 changed";
// The first half of the summary. Each row appends the member counts itself, since these vary and
// the wording follows the number: "1 member removed" but "0 members removed".
const std::string kOneClassChanged = "0 classes removed, 0 added, 1 changed; ";

// One pair of classes for each kind of change: the lines after "--- OLD" and
// "+++ NEW", without and with --api (whose summary adds the incompatible count).
struct SPair {
    // Serves as the test's name and as the start of its file names, so it must be unique in the
    // table and made of letters, digits or underscores.
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture anything. Both are
    // called without a check for null; a side that stays as it is uses Keep.
    void (*editOld)(SClassShape&);
    void (*editNew)(SClassShape&);
    std::string lines;
    std::string apiLines;
};

// Shows a failing row by its name; GoogleTest would otherwise print the bytes of the struct.
void PrintTo(const SPair& pair, std::ostream* out)
{
    *out << pair.name;
}

void Keep(SClassShape&) {}

// In the expected lines "-" is removed, "+" added and "~" changed. With --api an incompatible
// change has "!" instead, or "! " in front of a header line's label, and the last number of the
// summary counts those lines. A row that is compatible can still differ, and then still exits with
// 1.
const SPair kPairs[] = {
    {"Same", Keep, Keep, kNoChange + "\n", kNoChange + "; 0 incompatible\n"},
    // Synthetic (class and method) and varargs print no word, so nothing changed.
    {"FlagsWithoutWords",
     Keep,
     [](SClassShape& c) {
         // For the method, 0x1080 is synthetic (0x1000) with varargs (0x0080). Its flags go from
         // 0x0001 to 0x1081, and both print as "public void run ()", so not even the run without
         // --api reports a change.
         c.access |= 0x1000;
         Member(c, "run").access |= 0x1080;
     },
     kNoChange + "\n", kNoChange + "; 0 incompatible\n"},
    {"SuperClass", Keep, [](SClassShape& c) { c.super = "p/Base"; },
     "~ class p.Sample\n  Super Class: java.lang.Object -> p.Base\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  ! Super Class: java.lang.Object -> p.Base\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed; 1 incompatible\n"},
    {"ClassFinalAdded", Keep, [](SClassShape& c) { c.access |= 0x0010; },
     "~ class p.Sample\n  Access: public -> public final\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  ! Access: public -> public final\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed; 1 incompatible\n"},
    {"ClassFinalRemoved", [](SClassShape& c) { c.access |= 0x0010; }, Keep,
     "~ class p.Sample\n  Access: public final -> public\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  Access: public final -> public\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed; 0 incompatible\n"},
    {"ClassAbstractAdded", Keep, [](SClassShape& c) { c.access |= 0x0400; },
     "~ class p.Sample\n  Access: public -> public abstract\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  ! Access: public -> public abstract\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed; 1 incompatible\n"},
    {"Version", Keep, [](SClassShape& c) { c.major = 69; },
     "~ class p.Sample\n  Version: 61.0 -> 69.0\n" + kOneClassChanged + "0 members removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  Version: 61.0 -> 69.0\n" + kOneClassChanged +
         "0 members removed, 0 added, 0 changed; 0 incompatible\n"},
    // Removed, then added, each in byte order, whatever the order in the class.
    {"Interfaces", [](SClassShape& c) { c.interfaces = {"java/lang/Runnable", "java/io/Closeable"}; },
     [](SClassShape& c) { c.interfaces = {"java/lang/Runnable", "java/lang/AutoCloseable", "java/io/Serializable"}; },
     "~ class p.Sample\n  - interface java.io.Closeable\n  + interface java.io.Serializable\n"
     "  + interface java.lang.AutoCloseable\n" +
         kOneClassChanged + "0 members removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  ! interface java.io.Closeable\n  + interface java.io.Serializable\n"
     "  + interface java.lang.AutoCloseable\n" +
         kOneClassChanged + "0 members removed, 0 added, 0 changed; 1 incompatible\n"},
    {"InterfaceOrder", [](SClassShape& c) { c.interfaces = {"java/lang/Runnable", "java/io/Closeable"}; },
     [](SClassShape& c) { c.interfaces = {"java/io/Closeable", "java/lang/Runnable", "java/io/Closeable"}; },
     kNoChange + "\n", kNoChange + "; 0 incompatible\n"},
    {"MemberRemoved", Keep, [](SClassShape& c) { Remove(c, "step"); },
     "~ class p.Sample\n  - protected void step (int)\n" + kOneClassChanged + "1 member removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  ! protected void step (int)\n" + kOneClassChanged +
         "1 member removed, 0 added, 0 changed; 1 incompatible\n"},
    {"MemberAdded", Keep, [](SClassShape& c) { c.members.push_back({0x0001, "size", "()J"}); },
     "~ class p.Sample\n  + public long size ()\n" + kOneClassChanged + "0 members removed, 1 added, 0 changed\n",
     "~ class p.Sample\n  + public long size ()\n" + kOneClassChanged +
         "0 members removed, 1 added, 0 changed; 0 incompatible\n"},
    // A member is its name and descriptor: another type is another member.
    {"FieldType", Keep, [](SClassShape& c) { Member(c, "count").descriptor = "J"; },
     "~ class p.Sample\n  - public int count\n  + public long count\n" + kOneClassChanged +
         "1 member removed, 1 added, 0 changed\n",
     "~ class p.Sample\n  ! public int count\n  + public long count\n" + kOneClassChanged +
         "1 member removed, 1 added, 0 changed; 1 incompatible\n"},
    {"AccessReduced", Keep, [](SClassShape& c) { Member(c, "run").access = 0x0004; },
     "~ class p.Sample\n  ~ public void run () -> protected void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ! public void run () -> protected void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 1 incompatible\n"},
    {"AccessWidened", Keep, [](SClassShape& c) { Member(c, "step").access = 0x0001; },
     "~ class p.Sample\n  ~ protected void step (int) -> public void step (int)\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ~ protected void step (int) -> public void step (int)\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 0 incompatible\n"},
    {"StaticRemoved", [](SClassShape& c) { Member(c, "count").access |= 0x0008; }, Keep,
     "~ class p.Sample\n  ~ public static int count -> public int count\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ! public static int count -> public int count\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 1 incompatible\n"},
    {"MethodFinalAdded", Keep, [](SClassShape& c) { Member(c, "run").access |= 0x0010; },
     "~ class p.Sample\n  ~ public void run () -> public final void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ! public void run () -> public final void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 1 incompatible\n"},
    {"FieldFinalAdded", Keep, [](SClassShape& c) { Member(c, "count").access |= 0x0010; },
     "~ class p.Sample\n  ~ public int count -> public final int count\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ~ public int count -> public final int count\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 0 incompatible\n"},
    {"MethodAbstractAdded", Keep, [](SClassShape& c) { Member(c, "run").access |= 0x0400; },
     "~ class p.Sample\n  ~ public void run () -> public abstract void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ! public void run () -> public abstract void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 1 incompatible\n"},
    {"SynchronizedAdded", Keep, [](SClassShape& c) { Member(c, "run").access |= 0x0020; },
     "~ class p.Sample\n  ~ public void run () -> public synchronized void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ~ public void run () -> public synchronized void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 0 incompatible\n"},
    // --api sees neither private members nor package ones.
    {"PrivateMembers", Keep,
     [](SClassShape& c) {
         // One removal, one change and one addition, all out of reach for other packages. The
         // plain run counts each of them, and the --api run must come out as if the classes were
         // equal.
         Remove(c, "hidden");
         Member(c, "secret").access |= 0x0010;
         // Without access flags there is no word to print, which is why the expected line has two
         // spaces after the plus sign: "+  void local ()".
         c.members.push_back({0x0000, "local", "()V"});
     },
     "~ class p.Sample\n  - private void hidden ()\n  +  void local ()\n"
     "  ~ private java.lang.String secret -> private final java.lang.String secret\n" +
         kOneClassChanged + "1 member removed, 1 added, 1 changed\n",
     kNoChange + "; 0 incompatible\n"},
    // A member that other code can no longer reach is removed for it.
    {"MemberBecomesPrivate", Keep, [](SClassShape& c) { Member(c, "step").access = 0x0002; },
     "~ class p.Sample\n  ~ protected void step (int) -> private void step (int)\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ! protected void step (int)\n" + kOneClassChanged +
         "1 member removed, 0 added, 0 changed; 1 incompatible\n"},
    // Only a method without a body breaks the classes implementing an interface.
    {"InterfaceMethods", MakeInterface,
     [](SClassShape& c) {
         // Each side starts from its own default class, so the new side has to be made an
         // interface as well; otherwise the pair would compare an interface with a class.
         MakeInterface(c);
         // The three additions differ in their flags: close is abstract (0x0400), reset is an
         // instance method with a body and of is static (0x0008). Just the first is counted as
         // incompatible.
         c.members.push_back({0x0401, "close", "()V"});
         c.members.push_back({0x0001, "reset", "()V"});
         c.members.push_back({0x0009, "of", "()Lp/Sample;"});
     },
     "~ class p.Sample\n  + public abstract void close ()\n  + public void reset ()\n"
     "  + public static p.Sample of ()\n" +
         kOneClassChanged + "0 members removed, 3 added, 0 changed\n",
     "~ class p.Sample\n  ! public abstract void close ()\n  + public void reset ()\n"
     "  + public static p.Sample of ()\n" +
         kOneClassChanged + "0 members removed, 3 added, 0 changed; 1 incompatible\n"},
    // The members of a class on one side only are not counted.
    {"ClassBecomesPackage", Keep, [](SClassShape& c) { c.access = 0x0020; },
     "~ class p.Sample\n  Access: public -> \n" + kOneClassChanged + "0 members removed, 0 added, 0 changed\n",
     "! class p.Sample\n1 class removed, 0 added, 0 changed; 0 members removed, 0 added, 0 changed; 1 incompatible\n"},
    {"ClassBecomesPublic", [](SClassShape& c) { c.access = 0x0020; }, Keep,
     "~ class p.Sample\n  Access:  -> public\n" + kOneClassChanged + "0 members removed, 0 added, 0 changed\n",
     "+ class p.Sample\n0 classes removed, 1 added, 0 changed; 0 members removed, 0 added, 0 changed; 0 incompatible\n"},
    {"PackageClass", [](SClassShape& c) { c.access = 0x0020; },
     [](SClassShape& c) {
         // The class is out of reach on both sides, so --api skips it along with its public method
         // run. The plain run still reports the removal.
         c.access = 0x0020;
         Remove(c, "run");
     },
     "~ class p.Sample\n  - public void run ()\n" + kOneClassChanged + "1 member removed, 0 added, 0 changed\n",
     kNoChange + "; 0 incompatible\n"},
    // A nested class is reachable by the access its InnerClasses entry gives it.
    {"NestedProtected", [](SClassShape& c) { c.innerAccess = 0x0004; },
     [](SClassShape& c) {
         // Both sides get the same entry, so the removal of run is the one difference. The
         // protected class still counts for --api, and losing its public method is incompatible.
         c.innerAccess = 0x0004;
         Remove(c, "run");
     },
     "~ class p.Sample\n  - public void run ()\n" + kOneClassChanged + "1 member removed, 0 added, 0 changed\n",
     "~ class p.Sample\n  ! public void run ()\n" + kOneClassChanged +
         "1 member removed, 0 added, 0 changed; 1 incompatible\n"},
    {"NestedBecomesPrivate", [](SClassShape& c) { c.innerAccess = 0x0001; }, [](SClassShape& c) { c.innerAccess = 0x0002; },
     kNoChange + "\n",
     "! class p.Sample\n1 class removed, 0 added, 0 changed; 0 members removed, 0 added, 0 changed; 1 incompatible\n"},
    // Removed in the old order, added in the new order, changed in the new order;
    // the header lines first, in their fixed order.
    {"Order",
     [](SClassShape& c) {
         // The old side has a, b, c, d and the new side d, f, c, e. So a and b are removed, f and
         // e are added, and d comes before c among the changes because the new side lists it
         // first.
         c.members = {{0x0001, "a", "()V"}, {0x0001, "b", "()I"}, {0x0001, "c", "()V"}, {0x0001, "d", "()V"}};
     },
     [](SClassShape& c) {
         // The edits are deliberately not in the order of the output, where Super Class comes
         // first, then Access, then Version. Of the ten lines under the class six are
         // incompatible: the super class, the access, a, b, d and c. The version and the two
         // additions are not, even though the version goes down.
         c.major = 55;
         c.access |= 0x0010;
         c.super = "p/Base";
         c.members = {{0x0011, "d", "()V"}, {0x0001, "f", "()V"}, {0x0009, "c", "()V"}, {0x0001, "e", "()V"}};
     },
     "~ class p.Sample\n  Super Class: java.lang.Object -> p.Base\n  Access: public -> public final\n"
     "  Version: 61.0 -> 55.0\n  - public void a ()\n  - public int b ()\n  + public void f ()\n  + public void e ()\n"
     "  ~ public void d () -> public final void d ()\n  ~ public void c () -> public static void c ()\n" +
         kOneClassChanged + "2 members removed, 2 added, 2 changed\n",
     "~ class p.Sample\n  ! Super Class: java.lang.Object -> p.Base\n  ! Access: public -> public final\n"
     "  Version: 61.0 -> 55.0\n  ! public void a ()\n  ! public int b ()\n  + public void f ()\n  + public void e ()\n"
     "  ! public void d () -> public final void d ()\n  ! public void c () -> public static void c ()\n" +
         kOneClassChanged + "2 members removed, 2 added, 2 changed; 6 incompatible\n"},
    // A member stored twice: the second of one class matches the second of the other.
    {"MemberTwice", [](SClassShape& c) { c.members = {{0x0001, "run", "()V"}, {0x0001, "run", "()V"}}; },
     [](SClassShape& c) { c.members = {{0x0001, "run", "()V"}, {0x0021, "run", "()V"}}; },
     "~ class p.Sample\n  ~ public void run () -> public synchronized void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed\n",
     "~ class p.Sample\n  ~ public void run () -> public synchronized void run ()\n" + kOneClassChanged +
         "0 members removed, 0 added, 1 changed; 0 incompatible\n"},
    // A name cannot break its line.
    {"EscapedName", Keep, [](SClassShape& c) { c.members.push_back({0x0001, "a\nb", "()V"}); },
     "~ class p.Sample\n  + public void a\\u000ab ()\n" + kOneClassChanged + "0 members removed, 1 added, 0 changed\n",
     "~ class p.Sample\n  + public void a\\u000ab ()\n" + kOneClassChanged +
         "0 members removed, 1 added, 0 changed; 0 incompatible\n"},
};

// Holds the scratch folder for the tests and for the two parameterized suites derived from it.
// Each of these suites runs the set-up and the tear-down for itself, one after the other, on the
// same static members.
class DiffEndToEndTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The folder is made here and not at static initialization, so it exists just while a
        // suite runs. Tables built at program start cannot know its path.
        s_scratch = std::make_unique<CScratchFolder>("diff");
        s_dir = s_scratch->Path();
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    // Only joins the names; nothing is created, and the file need not exist.
    static std::string Path(const std::string& name) { return (s_dir / name).string(); }
    // Writes the class and returns its path in the form that the program takes as an argument. A
    // file name used twice in one suite would refer to the same file.
    static std::string Write(const std::string& name, const SClassShape& shape)
    {
        CZipMaker::WriteFile(s_dir / name, BuildClass(shape));
        return Path(name);
    }
    // The two paths are expected exactly as they were given on the command line, including a part
    // such as "!/java.base/" that selects a module.
    static std::string Headers(const std::string& oldPath, const std::string& newPath)
    {
        return "--- " + oldPath + "\n+++ " + newPath + "\n";
    }

    static std::unique_ptr<CScratchFolder> s_scratch;
    // A copy of the folder's path, so that the helpers need not go through the pointer. It is
    // valid for use only between set-up and tear-down.
    static std::filesystem::path s_dir;
};

std::unique_ptr<CScratchFolder> DiffEndToEndTest::s_scratch;
std::filesystem::path DiffEndToEndTest::s_dir;

// Takes its parameter through WithParamInterface, because the base class already derives from
// testing::Test; TestWithParam would bring in a second one.
class DiffPairTest : public DiffEndToEndTest, public testing::WithParamInterface<SPair>
{
};

TEST_P(DiffPairTest, WritesExactly)
{
    const SPair& pair = GetParam();
    SClassShape oldShape;
    SClassShape newShape;
    // Both shapes start out equal and each gets its own edit, so a row can put its starting
    // condition on the old side, such as a class that was final before.
    pair.editOld(oldShape);
    pair.editNew(newShape);
    const std::string oldPath = Write(std::string(pair.name) + "-old.class", oldShape);
    const std::string newPath = Write(std::string(pair.name) + "-new.class", newShape);
    // Both runs read the same two files, so a difference between their outputs comes from --api
    // alone.
    for (const bool api : {false, true}) {
        SCOPED_TRACE(api ? "--api" : "without --api");
        const std::string& lines = api ? pair.apiLines : pair.lines;
        std::vector<std::string> args = {"--diff", oldPath, newPath};
        // Puts the option behind "--diff", giving "--diff --api OLD NEW".
        if (api)
            args.insert(args.begin() + 1, "--api");
        const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
        EXPECT_EQ(run.out, Headers(oldPath, newPath) + lines);
        EXPECT_EQ(run.err, "");
        // When nothing differs the summary is the first line, so the start of the expected text
        // decides the status. For NestedBecomesPrivate this gives 0 without --api and 1 with it:
        // the status follows what that run compares.
        EXPECT_EQ(run.exitCode, lines.starts_with(kNoChange) ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, DiffPairTest, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<SPair>& info) { return std::string(info.param.name); });

// A class with the default members under another name, so that two of them with one name compare
// as equal wherever they are stored.
SClassShape Named(const std::string& name)
{
    SClassShape shape;
    shape.name = name;
    return shape;
}

// Classes are matched by name wherever they lie; a jar's later releases and a
// second class of one name do not count.
TEST_F(DiffEndToEndTest, JarsMatchClassesByName)
{
    SClassShape changed = Named("p/A");
    changed.members.push_back({0x0001, "extra", "()V"});
    // Also named p/A but without members. If it were taken for the real p.A on either side, the
    // output would list member changes that are not expected.
    SClassShape shadow = Named("p/A");
    shadow.members.clear();
    const std::string oldJar = Path("old.jar");
    const std::string newJar = Path("new.jar");
    CZipMaker::Write(oldJar, {{"p/A.class", BuildClass(Named("p/A"))},
                              {"p/B.class", BuildClass(Named("p/B"))},
                              {"p/C.class", BuildClass(Named("p/C"))},
                              {"META-INF/versions/11/p/A.class", BuildClass(shadow)}});
    // Each entry checks one rule: Z lies under a later release and is ignored, Other.class holds
    // p/C and is matched by the name inside it, and r/A.class is a second p.A that must lose to
    // the earlier one. D and E are plain additions. The order matters, because the first p.A read
    // is the one that counts.
    const std::vector<std::pair<std::string, SClassShape>> newClasses = {
        {"META-INF/versions/17/p/Z.class", Named("p/Z")},
        {"p/A.class", changed},
        {"renamed/Other.class", Named("p/C")},
        {"r/A.class", shadow},
        {"p/D.class", Named("p/D")},
        {"p/E.class", Named("p/E")}};
    std::vector<CZipMaker::Entry> newEntries;
    for (const auto& [name, shape] : newClasses)
        newEntries.push_back({name, BuildClass(shape)});
    CZipMaker::Write(newJar, newEntries);

    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--diff", oldJar, newJar});
    // A gained the method extra, B has no partner, D and E are new, and C is equal and therefore
    // not listed. The shadowed p.A and the versioned classes appear neither in the lines nor in
    // the counts.
    EXPECT_EQ(run.out, Headers(oldJar, newJar) +
                           "~ class p.A\n  + public void extra ()\n- class p.B\n+ class p.D\n+ class p.E\n"
                           "1 class removed, 2 added, 1 changed; 0 members removed, 1 added, 0 changed\n");
    // The second p.A is told on the error stream with both places, but it is no failure: the
    // status stays at 1, for "they differ".
    EXPECT_EQ(run.err, "tessarin: " + newJar + "!/r/A.class: class p.A was read before, from " + newJar +
                           "!/p/A.class; the first counts\n");
    EXPECT_EQ(run.exitCode, 1);

    // A folder holding what the new jar holds compares the same; its classes come in byte order of their paths.
    const std::filesystem::path folder = s_dir / "new";
    for (const auto& entry : newEntries) {
        // WriteFile is given paths in nested folders such as META-INF/versions/17/p, so these are
        // made first. For a folder that already exists this does nothing.
        std::filesystem::create_directories((folder / entry.name).parent_path());
        CZipMaker::WriteFile(folder / entry.name, entry.data);
    }
    const SProgramRun fromFolder = RunProgram(TESSARIN_BINARY, {"--diff", oldJar, folder.string()});
    // Cuts the two header lines from the jar run's output and puts the folder's in their place, so
    // everything after them has to be the same text for both containers.
    EXPECT_EQ(fromFolder.out, Headers(oldJar, folder.string()) + run.out.substr(Headers(oldJar, newJar).size()));
    // A file in a folder is named with a plain slash, where an entry in a jar has "!/". The path
    // p/A.class sorts before r/A.class, so the same class wins as in the jar.
    EXPECT_EQ(fromFolder.err, "tessarin: " + folder.string() + "/r/A.class: class p.A was read before, from " +
                                  folder.string() + "/p/A.class; the first counts\n");
    EXPECT_EQ(fromFolder.exitCode, 1);

    // The same jar, and one folder of it, compared with itself.
    for (const auto& path : {oldJar, oldJar + "!/p/"}) {
        // The path ending in "!/p/" selects one folder inside the jar, which leaves out the
        // release entry under META-INF. Both paths have to compare as equal, without messages and
        // with status 0.
        const SProgramRun same = RunProgram(TESSARIN_BINARY, {"--diff", path, path});
        EXPECT_EQ(same.out, Headers(path, path) + kNoChange + "\n");
        EXPECT_EQ(same.err, "");
        EXPECT_EQ(same.exitCode, 0);
    }
}

// --format=json: one object with what the text holds, texts decoded and escaped as JSON escapes them.
TEST_F(DiffEndToEndTest, JsonHoldsWhatTheTextHolds)
{
    // The edits give the JSON one item for each kind of list: a header line, a removed interface,
    // and a removed, an added and a changed member.
    SClassShape changed = Named("p/A");
    changed.super = "p/Base";
    changed.interfaces = {};
    Member(changed, "run").access = 0x0004;
    Remove(changed, "step");
    changed.members.push_back({0x0001, "a\nb", "()V"});
    const std::string oldJar = Path("json-old.jar");
    const std::string newJar = Path("json-new.jar");
    CZipMaker::Write(oldJar, {{"p/A.class", BuildClass(Named("p/A"))}, {"p/B.class", BuildClass(Named("p/B"))}});
    // The quote in the name of the class has to come out as \" in the JSON, or the string would
    // end early.
    CZipMaker::Write(newJar, {{"p/A.class", BuildClass(changed)}, {"p/C\"D.class", BuildClass(Named("p/C\"D"))}});

    // API marks the values that depend on the option: true with --api and false without. The added
    // member has a fixed false, since an addition to a class is compatible in both runs.
    const std::string classes =
        R"j([{"name":"p.A","change":"changed","header":[{"label":"Super Class","old":"java.lang.Object","new":"p.Base",)j"
        R"j("incompatible":API}],"interfaces":[{"change":"removed","name":"java.lang.Runnable","incompatible":API}],)j"
        R"j("members":[{"change":"removed","old":"protected void step (int)","new":null,"incompatible":API},)j"
        R"j({"change":"added","old":null,"new":"public void a\nb ()","incompatible":false},)j"
        R"j({"change":"changed","old":"public void run ()","new":"protected void run ()","incompatible":API}]},)j"
        R"j({"name":"p.B","change":"removed","header":[],"interfaces":[],"members":[]},)j"
        R"j({"name":"p.C\"D","change":"added","header":[],"interfaces":[],"members":[]}])j";
    // Ends right after the key, so that the test can append the number. With --api it is 5: the
    // super class, the interface, step, run and the removed class p.B. Without it the value is
    // null, not 0.
    const std::string summary = R"j({"classesRemoved":1,"classesAdded":1,"classesChanged":1,"membersRemoved":1,)j"
                                R"j("membersAdded":1,"membersChanged":1,"incompatible":)j";
    for (const bool api : {false, true}) {
        SCOPED_TRACE(api ? "--api" : "without --api");
        std::vector<std::string> args = {"--diff", "--format=json", oldJar, newJar};
        if (api)
            args.insert(args.begin() + 1, "--api");
        std::string expected = R"j({"schema":1,"type":"diff","old":")j" + oldJar + R"j(","new":")j" + newJar +
                               R"j(","classes":)j" + classes + R"j(,"summary":)j" + summary + (api ? "5" : "null") +
                               "}}\n";
        // Puts the run's value in for every mark. Neither "true" nor "false" contains the mark, so
        // replaced text is not found again.
        for (std::size_t pos; (pos = expected.find("API")) != std::string::npos;)
            expected.replace(pos, 3, api ? "true" : "false");
        const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
        // Compared as a string and not as parsed JSON, so the order of the keys, the lack of
        // spaces and the final line break are checked as well.
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exitCode, 1);
    }
}

// A runtime image's classes lie under their modules, and match a jar's by name;
// IMAGE!/MODULE/ takes one module.
TEST_F(DiffEndToEndTest, RuntimeImageAgainstJar)
{
    const std::string jar = Path("base.jar");
    CZipMaker::Write(jar, {{"p/A.class", BuildClass(Named("p/A"))}});
    CImageMaker maker;
    // The image holds the jar's class in one module and a second class in another, so the result
    // shows which modules were read.
    maker.AddClass("java.base", "p", "A", BuildClass(Named("p/A")));
    maker.AddClass("other.module", "p", "B", BuildClass(Named("p/B")));
    const std::string image = Path("modules");
    CZipMaker::WriteFile(image, maker.Build());

    // Limited to java.base, the image holds just p.A, which equals the jar's. If other.module were
    // read too, p.B would show up as added, as it does in the run on the whole image.
    const SProgramRun module = RunProgram(TESSARIN_BINARY, {"--diff", jar, image + "!/java.base/"});
    EXPECT_EQ(module.out, Headers(jar, image + "!/java.base/") + kNoChange + "\n");
    EXPECT_EQ(module.err, "");
    EXPECT_EQ(module.exitCode, 0);
    const SProgramRun whole = RunProgram(TESSARIN_BINARY, {"--diff", jar, image});
    EXPECT_EQ(whole.out, Headers(jar, image) +
                             "+ class p.B\n0 classes removed, 1 added, 0 changed; 0 members removed, 0 added, 0 changed\n");
    EXPECT_EQ(whole.exitCode, 1);
}

// Every module of an image has its module-info: each is compared with the same module's.
TEST_F(DiffEndToEndTest, ModuleInfosAreComparedByModule)
{
    // Makes the bytes of a module-info class. 0x8000 marks a module, and the super class index is
    // 0 because a module-info has none.
    const auto moduleInfo = [](std::string_view module, std::uint16_t major) {
        CClassBuilder builder("module-info");
        builder.Access(0x8000).Super(0).Version(major);
        const std::uint16_t name = builder.Module(builder.Utf8(module));
        // Begins the attribute with the pool index of the module's name, high byte first, as class
        // files store numbers. The resize then adds 14 zero bytes: two each for the flags, the
        // version and the five empty tables.
        std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(name >> 8), static_cast<std::uint8_t>(name)};
        body.resize(16);  // flags, version, and no requires, exports, opens, uses or provides
        builder.ClassAttribute(builder.Attribute("Module", body));
        return builder.Build();
    };
    // All four classes are called module-info. Matched by class name alone, the second in an image
    // would be a repeat of the first and bring the "was read before" message, so the empty error
    // output matters here.
    CImageMaker oldMaker;
    oldMaker.AddClass("a.one", "", "module-info", moduleInfo("a.one", 61));
    oldMaker.AddClass("b.two", "", "module-info", moduleInfo("b.two", 61));
    CImageMaker newMaker;
    newMaker.AddClass("a.one", "", "module-info", moduleInfo("a.one", 61));
    // The one difference: b.two goes from 61 to 65. One changed class in the summary shows that
    // a.one was paired with a.one and b.two with b.two.
    newMaker.AddClass("b.two", "", "module-info", moduleInfo("b.two", 65));
    const std::string oldImage = Path("old-modules");
    const std::string newImage = Path("new-modules");
    CZipMaker::WriteFile(oldImage, oldMaker.Build());
    CZipMaker::WriteFile(newImage, newMaker.Build());
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--diff", oldImage, newImage});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Headers(oldImage, newImage) + "~ class module-info\n  Version: 61.0 -> 65.0\n" +
                           "0 classes removed, 0 added, 1 changed; 0 members removed, 0 added, 0 changed\n");
    EXPECT_EQ(run.exitCode, 1);
}

// A damaged class is compared as far as it was decoded, and does not change the
// exit status by itself; an entry that cannot be read at all is left out of both
// sides, and the comparison is not whole.
TEST_F(DiffEndToEndTest, DamagedEntriesOnOneSide)
{
    std::vector<std::uint8_t> cut = BuildClass(Named("p/A"));
    std::vector<std::uint8_t> stored = BuildClass(Named("p/B"));
    const std::string oldJar = Path("whole.jar");
    const std::string newJar = Path("damaged.jar");
    // The old jar must be written before the bytes of p.A are cut, since both jars are made from
    // the same vector.
    CZipMaker::Write(oldJar, {{"p/A.class", cut}, {"p/B.class", stored}, {"p/C.class", BuildClass(Named("p/C"))}});
    // The last method's header is cut in two.
    cut.resize(cut.size() - 10);
    // Each entry has its own kind of damage: A is cut short, B gets a wrong byte further down, and
    // C is text instead of a class.
    CZipMaker::Write(newJar, {{"p/A.class", cut},
                              {"p/B.class", stored, false},
                              {"p/C.class", {'n', 'o', 't', ' ', 'a', ' ', 'c', 'l', 'a', 's', 's'}}});
    std::vector<std::uint8_t> image = CZipMaker::ReadFile(newJar);
    // Inverts one byte of B's data within the finished jar. The checksum was written for the data
    // as it was before, so reading the entry ends with a CRC mismatch. The at call throws if the
    // position lies outside the file.
    image.at(CZipMaker::Find(image, "p/B.class").data + 20) ^= 0xFF;
    CZipMaker::WriteFile(newJar, image);

    // The damaged class is compared as far as it was decoded; the entries that could not
    // be read are not counted as removed, and make the comparison less than whole.
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--diff", oldJar, newJar});
    // For A the methods run and step were read before the end, so hidden is the only member
    // missing. B and C are in neither the lines nor the counts.
    EXPECT_EQ(run.out, Headers(oldJar, newJar) +
                           "~ class p.A\n  - private void hidden ()\n"
                           "0 classes removed, 0 added, 1 changed; 1 member removed, 0 added, 0 changed\n");
    // First come the problems met while reading, in the order of the entries, then one line for
    // each class that had to be left out of the comparison. A is not among the latter, since it
    // was compared in part.
    EXPECT_EQ(run.err, "tessarin: " + newJar +
                           "!/p/A.class: damaged class file, stopped at byte " + std::to_string(cut.size()) +
                           ": the file ends inside method 2 header\n"
                           "tessarin: " + newJar + "!/p/B.class: corrupt entry: CRC mismatch\n"
                           "tessarin: " + newJar + "!/p/C.class: not a class file\n"
                           "tessarin: " + newJar + "!/p/B.class: class p.B is not compared, since this entry could not be read\n"
                           "tessarin: " + newJar + "!/p/C.class: class p.C is not compared, since this entry could not be read\n");
    // The sides differ, which alone would give 1, but entries that could not be read take
    // precedence.
    EXPECT_EQ(run.exitCode, 2);
}

// --api reads the InnerClasses attribute: what is damaged there is told, read as far
// as it goes, and does not change the status by itself.
TEST_F(DiffEndToEndTest, DamagedInnerClassesAreToldWithApi)
{
    // Two entries declared, the first naming what the pool does not hold; cut bytes short.
    const auto build = [](bool inner, std::size_t cut) {
        CClassBuilder builder("p/A");
        builder.Method(0x0001, "run", "()V");
        // The undamaged side has no InnerClasses attribute at all, so cut has no effect on it.
        if (!inner)
            return builder.Build();
        std::vector<std::uint8_t> body;
        // The count says two, but just one entry of eight bytes follows, so the body has ten bytes
        // before the cut.
        CClassBuilder::PutU2(body, 2);
        // The types are written out because the list needs one element type; plain numbers would
        // make it a list of int.
        for (const std::uint16_t value : {std::uint16_t{65535}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0x0001}})
            CClassBuilder::PutU2(body, value);
        // Cutting 7 of the 10 bytes leaves 3: the count and the first byte of entry 0. That is why
        // the message says that the attribute ends inside entry 0 of 2.
        body.resize(body.size() - cut);
        builder.ClassAttribute(builder.Attribute("InnerClasses", std::move(body)));
        return builder.Build();
    };
    const std::string whole = Path("inner-whole.class");
    CZipMaker::WriteFile(whole, build(false, 0));
    const struct {
        const char* name;
        std::size_t cut;
        std::string reason;
    } kCases[] = {
        {"dangling", 0, "the InnerClasses attribute's entry 0 names no class at #65535"},
        {"cut", 7, "the InnerClasses attribute ends inside its entry 0 of 2"},
    };
    for (const auto& c : kCases) {
        const std::string damaged = Path(std::string("inner-") + c.name + ".class");
        CZipMaker::WriteFile(damaged, build(true, c.cut));
        // The damage is told once, yet the status is 0, because the classes have the same members
        // and header. The output is added to the failure text to show what was found to differ.
        const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--diff", "--api", whole, damaged});
        EXPECT_EQ(run.err, "tessarin: " + damaged + ": " + c.reason + "\n") << c.name;
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.out;
        // Without --api the same file brings no message, since the attribute plays no part in that
        // comparison.
        const SProgramRun plain = RunProgram(TESSARIN_BINARY, {"--diff", whole, damaged});
        EXPECT_EQ(plain.err, "") << c.name;
    }
}

// One whole run of the program, for cases that need particular files or none at all and so do not
// fit the pairs of built classes.
struct SRun {
    const char* name;
    std::vector<std::string> args;  // {F} stands for the fixtures folder, {T} for the test's folder
    // 0 means no difference, 1 a difference and 2 trouble, such as a side that could not be read.
    int exitCode;
    std::string out;
    std::string err;
};

void PrintTo(const SRun& row, std::ostream* out)
{
    *out << row.name;
}

// The table is built at program start, before the scratch folder exists, so the texts hold marks
// that Expand fills in when the test runs. Where a side is missing or is not a class, the output
// stays empty, with not even the header lines; this holds for JSON as well.
const SRun kRuns[] = {
    {"ClassWithItself", {"--diff", "{F}/Simple.class", "{F}/Simple.class"}, 0,
     "--- {F}/Simple.class\n+++ {F}/Simple.class\n" + kNoChange + "\n", ""},
    {"TwoCompilers", {"--diff", "--api", "{F}/Simple.class", "{F}/Simple-jdk25.class"}, 1,
     "--- {F}/Simple.class\n+++ {F}/Simple-jdk25.class\n~ class Simple\n  Version: 61.0 -> 69.0\n" +
         kOneClassChanged + "0 members removed, 0 added, 0 changed; 0 incompatible\n",
     ""},
    {"ShortNames", {"--diff", "--short-names", "{F}/Simple.class", "{F}/Members.class"}, 1,
     "--- {F}/Simple.class\n+++ {F}/Members.class\n+ class Members\n- class Simple\n"
     "1 class removed, 1 added, 0 changed; 0 members removed, 0 added, 0 changed\n",
     ""},
    // Nothing to compare: no output, and the status of trouble.
    {"MissingOld", {"--diff", "{T}/absent.class", "{F}/Simple.class"}, 2, "",
     "tessarin: {T}/absent.class: No such file or directory\n"},
    {"NewNotAClass", {"--diff", "{F}/Simple.class", "{F}/README.md"}, 2, "", "tessarin: {F}/README.md: not a class file\n"},
    {"JsonMissingOld", {"--diff", "--format=json", "{T}/absent.class", "{F}/Simple.class"}, 2, "",
     "tessarin: {T}/absent.class: No such file or directory\n"},
};

class DiffRunTest : public DiffEndToEndTest, public testing::WithParamInterface<SRun>
{
protected:
    // Takes the text by value and changes its own copy, because the rows are const. Arguments and
    // expected texts both go through here, so the paths in them agree.
    static std::string Expand(std::string text)
    {
        // The first pair has its type written out, because the list takes its element type from
        // it; the second can then be a plain braced pair.
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"{F}", TESSARIN_FIXTURES_DIR},
                                       {"{T}", s_dir.string()}})
            for (std::size_t pos; (pos = text.find(from)) != std::string::npos;)
                text.replace(pos, from.size(), to);
        return text;
    }
};

TEST_P(DiffRunTest, WritesExactly)
{
    const SRun& row = GetParam();
    // The marks may stand anywhere in an argument, so each one is expanded, options included;
    // those without a mark stay as they are.
    std::vector<std::string> args;
    for (const auto& arg : row.args)
        args.push_back(Expand(arg));
    const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
    EXPECT_EQ(run.out, Expand(row.out));
    EXPECT_EQ(run.err, Expand(row.err));
    EXPECT_EQ(run.exitCode, row.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Runs, DiffRunTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<SRun>& info) { return std::string(info.param.name); });

TEST_F(DiffEndToEndTest, WriteErrorIsToldAndFails)
{
    const std::string simple = std::string(TESSARIN_FIXTURES_DIR) + "/Simple.class";
    // On Linux every write to /dev/full fails for lack of space. The same file is given twice, so
    // without the failed write the run would end with 0 and the status cannot come from a
    // difference.
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--diff", simple, simple}, {"/dev/full"});
    EXPECT_EQ(run.err, "tessarin: write error: No space left on device\n");
    // 1 would say the sides differ.
    EXPECT_EQ(run.exitCode, 2);
}

// --short-names shortens the member lines, and only them.
TEST_F(DiffEndToEndTest, ShortNamesShortenMemberLines)
{
    SClassShape newShape;
    // A super class from java.lang shows the limit of the option: the header line keeps
    // java.lang.Thread in full, while the field's type java.lang.String becomes String.
    newShape.super = "java/lang/Thread";
    Member(newShape, "secret").access |= 0x0010;
    const std::string oldPath = Write("short-old.class", SClassShape{});
    const std::string newPath = Write("short-new.class", newShape);
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--diff", "--short-names", oldPath, newPath});
    EXPECT_EQ(run.out, Headers(oldPath, newPath) +
                           "~ class p.Sample\n  Super Class: java.lang.Object -> java.lang.Thread\n"
                           "  ~ private String secret -> private final String secret\n" +
                           kOneClassChanged + "0 members removed, 0 added, 1 changed\n");
    EXPECT_EQ(run.exitCode, 1);
}

} // namespace
