/*
 * Checks how CClassAttributes turns the attributes of a parsed class into values, and how it
 * reports those it cannot read in full. Compiled fixtures supply good input, and images from
 * CClassBuilder supply the faults, several of them described by rows of kDamages. Each image goes
 * through the parser first, then CClassAttributes is built on the result and the tests look at
 * Class, Member and Problems. A fault must not disturb the attributes around it, and its problem
 * carries a reason and an offset into the image. The last test cuts and alters whole fixtures byte
 * by byte.
 */
#include "ClassAttributes.h"
#include "ClassBuilder.h"
#include "DiagnosticsCapture.h"
#include "Fixtures.h"
#include "JavaClass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CJavaClass> Quietly(std::vector<std::uint8_t> bytes)
{
    CDiagnosticsCapture quiet;
    return ParseImage(std::move(bytes));
}

std::unique_ptr<CJavaClass> Decl(const char* name)
{
    return Quietly(ReadFixture(std::string("decl/") + name));
}

// The member called name (the first of them).
std::size_t MemberIndex(const CJavaClass& javaClass, std::string_view name)
{
    for (std::size_t i = 0; i < javaClass.m_members.size(); ++i)
        if (javaClass.m_members[i].m_name == name)
            return i;
    // This failure is not fatal: the caller goes on with member 0, so its later expectations may
    // fail as a consequence.
    ADD_FAILURE() << "no member " << name;
    return 0;
}

// Copies the views so that they can be compared with a vector of strings.
std::vector<std::string> Texts(const std::vector<std::string_view>& views)
{
    return {views.begin(), views.end()};
}

TEST(ClassAttributes, ReadsWhatTheFixturesDeclare)
{
    {
        const auto generics = Decl("Generics.class");
        const CClassAttributes a(*generics);
        EXPECT_TRUE(a.Problems().empty());
        EXPECT_EQ(a.Class().sourceFile, "Generics.java");
        EXPECT_TRUE(a.Class().signature.starts_with("<T::Ljava/lang/Comparable<-TT;>;"));
        const SMemberAttributes& fail = a.Member(MemberIndex(*generics, "fail"));
        EXPECT_TRUE(fail.hasExceptions);
        // Class names keep the slashes of the class file here, unlike the dotted names that
        // CJavaClass gives for its superclass and interfaces.
        EXPECT_EQ(Texts(fail.exceptions), (std::vector<std::string>{"java/lang/Exception", "java/io/IOException"}));
        ASSERT_EQ(fail.parameters.size(), 1u);  // compiled with -parameters
        EXPECT_EQ(fail.parameters[0].name, "cause");
        EXPECT_EQ(a.Class().nestMembers.size(), 4u);  // Inner, Nested, 1Local, 1
    }
    {
        const auto anonymous = Decl("Generics$1.class");
        const CClassAttributes a(*anonymous);
        // The enclosing method is optional, so its presence is asserted before it is dereferenced.
        ASSERT_TRUE(a.Class().enclosingMethod);
        EXPECT_EQ(a.Class().enclosingMethod->className, "org/tessarin/decl/Generics");
        EXPECT_EQ(a.Class().enclosingMethod->methodName, "anonymous");
        EXPECT_EQ(a.Class().enclosingMethod->methodDescriptor, "(I)Ljava/lang/Runnable;");
        EXPECT_EQ(a.Class().nestHost, "org/tessarin/decl/Generics");
        EXPECT_TRUE(a.Member(MemberIndex(*anonymous, "this$0")).synthetic == false);  // a flag, not an attribute
    }
    {
        const auto moon = Decl("Planet$Moon.class");
        const CClassAttributes a(*moon);
        ASSERT_TRUE(a.Class().isRecord);
        ASSERT_EQ(a.Class().recordComponents.size(), 3u);
        EXPECT_EQ(a.Class().recordComponents[1].name, "sizes");
        EXPECT_EQ(a.Class().recordComponents[1].signature, "Ljava/util/List<TT;>;");
        ASSERT_EQ(a.Class().recordComponents[0].annotations.visible.size(), 1u);
        EXPECT_EQ(a.Class().recordComponents[0].annotations.visible[0].type, "Lorg/tessarin/decl/Marker;");
    }
    {
        const auto curve = Decl("Shapes$Curve.class");
        const CClassAttributes a(*curve);
        EXPECT_EQ(Texts(a.Class().permittedSubclasses),
                  (std::vector<std::string>{"org/tessarin/decl/Shapes$Circle", "org/tessarin/decl/Shapes$Ellipse"}));
    }
    {
        const auto shapes = Decl("Shapes.class");
        const CClassAttributes a(*shapes);
        const auto& big = a.Member(MemberIndex(*shapes, "BIG")).constantValue;
        ASSERT_TRUE(big);
        EXPECT_EQ(big->kind, SConstant::kindLong);
        // The value is held as its raw 64-bit pattern, here that of the smallest long.
        EXPECT_EQ(big->bits, 0x8000000000000000ull);
        const auto& name = a.Member(MemberIndex(*shapes, "NAME")).constantValue;
        ASSERT_TRUE(name);
        EXPECT_EQ(name->kind, SConstant::kindString);
        // The text holds a real tab character, not a backslash and a letter.
        EXPECT_TRUE(name->text.starts_with("tab\there"));
    }
    {
        const auto annotated = Decl("Annotated.class");
        const CClassAttributes a(*annotated);
        EXPECT_EQ(a.Class().annotations.visible.size(), 2u);
        const SMemberAttributes& act = a.Member(MemberIndex(*annotated, "act"));
        ASSERT_EQ(act.annotations.invisible.size(), 1u);
        EXPECT_EQ(act.annotations.invisible[0].type, "Lorg/tessarin/decl/Annotated$Invisible;");
        // The third parameter has no annotations but still has an entry, so positions in the list
        // match those of the parameters.
        ASSERT_EQ(act.parameterAnnotations.size(), 3u);
        EXPECT_EQ(act.parameterAnnotations[0].visible.size(), 1u);
        EXPECT_EQ(act.parameterAnnotations[1].invisible.size(), 1u);
        EXPECT_TRUE(act.parameterAnnotations[2].Empty());
        EXPECT_TRUE(a.Member(MemberIndex(*annotated, "OLD")).deprecated);
    }
    {
        const auto module = Decl("module-info.class");
        const CClassAttributes a(*module);
        ASSERT_TRUE(a.Class().module);
        const SModule& m = *a.Class().module;
        EXPECT_EQ(m.name, "org.tessarin.decl.mod");
        EXPECT_EQ(m.version, "1.2.3");
        EXPECT_EQ(m.required.size(), 4u);
        ASSERT_EQ(m.exports.size(), 2u);
        EXPECT_EQ(Texts(m.exports[1].to), (std::vector<std::string>{"java.logging", "java.sql"}));
        ASSERT_EQ(m.provides.size(), 1u);
        EXPECT_EQ(m.provides[0].with.size(), 2u);
    }
}

// Damaged attributes: each is left out and recorded, and the attribute after it is still read.
struct SDamage {
    const char* name;
    // Adds the damaged attribute to the field's list; a ConstantValue follows it.
    std::function<CClassBuilder::SAttribute(CClassBuilder&)> make;
    std::string reason;  // what the problem says, after "attribute NAME of field 0"
    // Relative, because the attribute's place in the image depends on what the builder puts before
    // it; the test adds the real offset.
    std::size_t at;      // where, from the start of the damaged attribute's info
    // Tells whether the field is as it should be afterwards. For DeprecatedWithData that means the
    // value is kept: the extra byte is reported, but the attribute still counts.
    std::function<bool(const SMemberAttributes&)> leftOut;
};

// Big-endian, as in the class file: 0x0102 becomes 1, 2.
std::vector<std::uint8_t> U2(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Nothing is put between the parts, so the offsets in kDamages are plain sums of part sizes.
std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// An annotation whose only element holds the next, depth times.
std::vector<std::uint8_t> NestedAnnotation(CClassBuilder& b, int depth)
{
    const std::uint16_t type = b.Utf8("LA;");
    const std::uint16_t element = b.Utf8("value");
    // The attribute's annotation count: one at the top level, with the others inside it.
    std::vector<std::uint8_t> body = U2(1);
    for (int i = 0; i < depth; ++i) {
        // One level is 7 bytes: type, an element count of 1, the element's name, and the tag '@',
        // which says that the value is another annotation. The next level's type follows directly.
        const auto head = Join({U2(type), U2(1), U2(element), {'@'}});
        body.insert(body.end(), head.begin(), head.end());
    }
    // The innermost annotation has no elements, which ends the nesting. A depth of 100 gives 2 +
    // 700 + 4 = 706 well-formed bytes, so only the depth can be refused.
    const auto last = Join({U2(type), U2(0)});
    body.insert(body.end(), last.begin(), last.end());
    return body;
}

// In the first row, Class("Other") adds a Utf8 as entry 5 and the Class as entry 6 after the
// builder's own four, hence the 6 in its reason. In ExceptionsCountPastItsLength the count and the
// one real entry take 4 bytes, so the data runs out at 4.
const SDamage kDamages[] = {
    {"SignatureNamesAClass",
     [](CClassBuilder& b) { return b.Attribute("Signature", U2(b.Class("Other"))); },
     ": the signature index 6 names no Utf8 entry", 0,
     [](const SMemberAttributes& m) { return m.signature.empty(); }},
    {"SignatureTooShort", [](CClassBuilder& b) { return b.Attribute("Signature", {0}); }, " ends inside its data", 0,
     [](const SMemberAttributes& m) { return m.signature.empty(); }},
    {"ExceptionsCountPastItsLength",
     [](CClassBuilder& b) { return b.Attribute("Exceptions", Join({U2(0xFFFF), U2(b.Class("E"))})); },
     " ends inside its data", 4, [](const SMemberAttributes& m) { return !m.hasExceptions && m.exceptions.empty(); }},
    {"UnknownElementTag",
     [](CClassBuilder& b) {
         // The count, type, element count and element name take 2 bytes each, so the tag 'x',
         // which is 0x78, is at 8.
         return b.Attribute("RuntimeVisibleAnnotations", Join({U2(1), U2(b.Utf8("LA;")), U2(1), U2(b.Utf8("v")), {'x'}}));
     },
     ": the element value tag 0x78 is unknown", 8, [](const SMemberAttributes& m) { return m.annotations.Empty(); }},
    {"AnnotationsTooDeep",
     [](CClassBuilder& b) { return b.Attribute("RuntimeInvisibleAnnotations", NestedAnnotation(b, 100)); },
     // The 65th nested element value starts after the count and 64 levels of type, count, name and tag.
     ": element values nested more than 64 deep", 2 + 7 * 64 + 6, [](const SMemberAttributes& m) { return m.annotations.Empty(); }},
    {"DeprecatedWithData", [](CClassBuilder& b) { return b.Attribute("Deprecated", {1}); },
     " has 1 bytes after its data", 0, [](const SMemberAttributes& m) { return m.deprecated; }},
};

class ClassAttributesDamageTest : public testing::TestWithParam<SDamage>
{
};

TEST_P(ClassAttributesDamageTest, LeftOutAndRecorded)
{
    const SDamage& d = GetParam();
    CClassBuilder b;
    // Has to come before other constants are added, or the pool index quoted in the first row's
    // reason would no longer be 6.
    const CClassBuilder::SAttribute damaged = d.make(b);
    const std::uint16_t seven = b.Integer(7);
    b.Field(0x0018, "LIMIT", "I", {damaged, b.Attribute("ConstantValue", U2(seven))});
    const auto javaClass = Quietly(b.Build());
    ASSERT_FALSE(javaClass->StoppedEarly());
    const CClassAttributes attributes(*javaClass);
    const SMemberAttributes& field = attributes.Member(0);

    EXPECT_TRUE(d.leftOut(field));
    ASSERT_TRUE(field.constantValue);
    EXPECT_EQ(field.constantValue->bits, 7u);
    if (d.reason.empty()) {
        EXPECT_TRUE(attributes.Problems().empty());
        return;
    }
    ASSERT_EQ(attributes.Problems().size(), 1u);
    // The damaged attribute is first in the field's list. The index gives the offset of its data,
    // past the 6-byte header, which is what the row's offset counts from.
    const SAttribute& where = attributes.Index().MemberAttributes(0)[0];
    EXPECT_EQ(attributes.Problems()[0].reason,
              "attribute " + std::string(where.name) + " of field 0" + d.reason);
    EXPECT_EQ(attributes.Problems()[0].offset, where.offset + d.at);
}

INSTANTIATE_TEST_SUITE_P(Damages, ClassAttributesDamageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<SDamage>& info) { return std::string(info.param.name); });

// A second attribute of one name is not read; the first is.
TEST(ClassAttributes, SecondOfANameIsRecorded)
{
    CClassBuilder b;
    const std::uint16_t first = b.Utf8("LFirst;");
    const std::uint16_t second = b.Utf8("LSecond;");
    // The two signatures differ, so the result shows which one was read.
    b.Field(0, "f", "Ljava/lang/Object;",
            {b.Attribute("Signature", U2(first)), b.Attribute("Signature", U2(second))});
    const auto javaClass = Quietly(b.Build());
    const CClassAttributes attributes(*javaClass);
    EXPECT_EQ(attributes.Member(0).signature, "LFirst;");
    ASSERT_EQ(attributes.Problems().size(), 1u);
    EXPECT_EQ(attributes.Problems()[0].reason,
              "attribute Signature of field 0 is the second of its name; the first is read");
}

// A table of one name given thousands of times takes time in proportion to it.
TEST(ClassAttributes, ManyAttributesOfOneNameInBoundedTime)
{
    CClassBuilder b;
    const CClassBuilder::SAttribute deprecated = b.Attribute("Deprecated");
    // The count field allows at most 65535 attributes, so this is near the limit. Comparing each
    // with all those before it would take about 1.8 billion steps.
    b.Field(0, "f", "I", std::vector<CClassBuilder::SAttribute>(60000, deprecated));
    const auto javaClass = Quietly(b.Build());
    // The clock starts after the parse, so only the work of CClassAttributes is timed.
    const auto start = std::chrono::steady_clock::now();
    const CClassAttributes attributes(*javaClass);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(attributes.Member(0).deprecated);
    // The first is read and each of the other 59999 is a problem of its own.
    EXPECT_EQ(attributes.Problems().size(), 59999u);
}

// Bytes after an attribute's data are recorded; what was read is kept.
TEST(ClassAttributes, BytesLeftOverAreRecorded)
{
    CClassBuilder b;
    // The name index uses 2 of the 5 bytes, which leaves 3.
    b.ClassAttribute(b.Attribute("SourceFile", Join({U2(b.Utf8("A.java")), {0, 0, 0}})));
    const auto javaClass = Quietly(b.Build());
    const CClassAttributes attributes(*javaClass);
    EXPECT_EQ(attributes.Class().sourceFile, "A.java");
    ASSERT_EQ(attributes.Problems().size(), 1u);
    EXPECT_EQ(attributes.Problems()[0].reason, "attribute SourceFile of the class has 3 bytes after its data");
}

// Every prefix of the richest fixtures, and every byte of them changed: no read
// outside the image, every problem inside it.
TEST(ClassAttributes, DamagedFixturesStayInside)
{
    for (const char* name : {"decl/module-info.class", "decl/Annotated.class", "decl/Planet$Moon.class"}) {
        const std::vector<std::uint8_t> whole = ReadFixture(name);
        ASSERT_FALSE(whole.empty()) << name;
        // The full length is included, so the undamaged file is tried as well.
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            const auto cut = Quietly({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
            // Built even where the parse stopped early or found no class, so it must accept a
            // partly filled record.
            const CClassAttributes attributes(*cut);
            // An offset equal to length is allowed: it is the place just past the last byte, where
            // missing data would begin.
            for (const SProblem& problem : attributes.Problems())
                EXPECT_LE(problem.offset, length) << name << " cut at " << length;
        }
        for (std::size_t at = 0; at < whole.size(); ++at) {
            // A fresh copy for each position keeps the damage to one byte, and the previous copy
            // has been moved away.
            std::vector<std::uint8_t> changed = whole;
            // XOR with a non-zero value is sure to change the byte.
            changed[at] ^= 0xA5;
            const auto javaClass = Quietly(std::move(changed));
            const CClassAttributes attributes(*javaClass);
            for (const SProblem& problem : attributes.Problems())
                EXPECT_LE(problem.offset, whole.size()) << name << " changed at " << at;
        }
    }
}

} // namespace
