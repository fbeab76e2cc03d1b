#include "ClassDetails.h"
#include "CodeText.h"
#include "DeclarationWriter.h"
#include "Diagnostics.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "SignatureParser.h"
#include "TypeAnnotationPlacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The declarations --details writes carry the type annotations where Java source has
// them: on type arguments, wildcard bounds, array types and their elements, type
// parameters and their bounds, parameters, return types, throws and supertypes.
TEST(TypeAnnotationPlacerTest, DeclarationsCarryTypeAnnotations)
{
    const CDiagnostics::CScope quiet({});
    const auto javaClass = ParseFixture("verbose/TypeUses.class");
    ASSERT_TRUE(javaClass);
    const CClassDetails details(*javaClass);
    EXPECT_EQ(details.m_declaration,
              "public class TypeUses<@N T extends @N java.lang.Object> extends @N java.util.ArrayList<@N java.lang.String> "
              "implements @Inv java.lang.Comparable<TypeUses<T>>");
    std::vector<std::string> declarations;
    for (const auto& member : details.m_members)
        declarations.emplace_back(member.declaration);
    const std::vector<std::string> expected = {
        "@N java.util.List<@N java.lang.String> names",
        "@N(v=2) java.lang.String @N [] arr",
        "@N java.util.Map$Entry<java.lang.String, ? extends @N java.lang.Number> e",
        "public TypeUses()",
        "public <@N U extends @Inv java.lang.Comparable<U>> @N U m(@N int, @N java.util.List<U>) throws @N java.lang.Exception",
        "void recv(@N TypeUses<T> this)",
        "public int compareTo(TypeUses<T>)",
        "static void many()",
        "public int compareTo(java.lang.Object)",
    };
    EXPECT_EQ(declarations, expected);
    EXPECT_TRUE(details.m_problems.empty());
}

// Inner types take the annotations on them before their simple names (a path one
// INNER_TYPE step deeper than the type they are in), whether the signature writes them
// apart ("Outer<T>.Inner") or the name holds them (Outer$Nested$InNested, by the
// InnerClasses attribute: a static member's type is not nested); a receiver parameter
// is declared where its type carries annotations, an inner class's constructor's
// standing for the instance it is in.
TEST(TypeAnnotationPlacerTest, InnerTypesAndReceiversAreWhereSourceHasThem)
{
    const CDiagnostics::CScope quiet({});
    struct SCase {
        const char* fixture;
        std::vector<std::string> declarations;
    };
    for (const SCase& row : {
             SCase{"verbose/Nesting.class",
                   {"Nesting<T>.@A Inner generic", "@B Nesting<T>.@A Inner.@B Deeper deep",
                    "Nesting$Nested.@A InNested inNested", "java.util.List<Nesting<T>.@A Inner> list",
                    "public Nesting()", "void recv(@A Nesting<@B T> this, int)", "void bare(@A Nesting<T> this)"}},
             SCase{"verbose/Nesting$Inner2.class",
                   {"final Nesting this$0", "Nesting$Inner2(@A Nesting Nesting.this)", "void m(Nesting.@B Inner2 this)"}},
             SCase{"verbose/TypeUses$Inner.class", {"final TypeUses this$0", "TypeUses$Inner(@N TypeUses TypeUses.this)"}},
         }) {
        const auto javaClass = ParseFixture(row.fixture);
        ASSERT_TRUE(javaClass) << row.fixture;
        const CClassDetails details(*javaClass);
        std::vector<std::string> declarations;
        for (const auto& member : details.m_members)
            declarations.emplace_back(member.declaration);
        EXPECT_EQ(declarations, row.declarations) << row.fixture;
        EXPECT_TRUE(details.m_problems.empty()) << row.fixture;
        // javap's declarations have neither.
        const CClassAttributes attributes(*javaClass);
        CDeclarationWriter writer(*javaClass, attributes);
        for (std::size_t i = 0; i < javaClass->m_members.size(); ++i) {
            const std::string plain = writer.MemberDeclaration(i);
            EXPECT_EQ(plain.find('@'), std::string::npos) << plain;
            EXPECT_EQ(plain.find("this)"), std::string::npos) << plain;
            EXPECT_EQ(plain.find("this,"), std::string::npos) << plain;
        }
    }
}

// Where the annotations are not asked for (javap's texts), the declarations are javap's.
TEST(TypeAnnotationPlacerTest, JavapsDeclarationsHaveNone)
{
    const CDiagnostics::CScope quiet({});
    const auto javaClass = ParseFixture("verbose/TypeUses.class");
    ASSERT_TRUE(javaClass);
    const CClassAttributes attributes(*javaClass);
    CDeclarationWriter writer(*javaClass, attributes);
    EXPECT_EQ(writer.MemberDeclaration(1), "java.lang.String[] arr");
    EXPECT_EQ(writer.MemberDeclaration(4),
              "public <U extends java.lang.Comparable<U>> U m(int, java.util.List<U>) throws java.lang.Exception");
}

// An annotator that names its site and path shows where the parser asks.
class CEcho : public CTypeAnnotator
{
public:
    void Append(std::string& out, const STypeSite& site, std::span<const STypeAnnotation::SPathStep> path) const override
    {
        if (site.kind != STypeSite::field)
            return;
        out += "@P";
        for (const auto& step : path)
            out += std::to_string(step.kind) + std::to_string(step.argument);
        out += ' ';
    }
};

TEST(TypeAnnotationPlacerTest, PathsFollowTheType)
{
    const CEcho echo;
    struct SCase {
        const char* signature;
        const char* text;
    };
    for (const SCase& row : {
             SCase{"Ljava/util/Map<TK;[[I>;", "@P java.util.Map<@P30 K, @P310000 int @P31 [] @P3100 []>"},
             SCase{"Ljava/util/List<+Ljava/lang/Number;>;", "@P java.util.List<@P30 ? extends @P3020 java.lang.Number>"},
             SCase{"Ljava/util/List<*>;", "@P java.util.List<@P30 ?>"},
             SCase{"Lp/Outer<TT;>.Inner<TU;>.Deeper;", "@P p.Outer<@P30 T>.@P10 Inner<@P1030 U>.@P1010 Deeper"},
         }) {
        std::string out;
        CSignatureParser parser(row.signature);
        parser.SetAnnotator(&echo);
        ASSERT_TRUE(parser.ParseField(out)) << row.signature;
        EXPECT_EQ(out, row.text);
    }
}

} // namespace
