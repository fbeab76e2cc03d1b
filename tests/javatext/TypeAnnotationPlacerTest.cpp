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
        declarations.push_back(member.declaration);
    const std::vector<std::string> expected = {
        "@N java.util.List<@N java.lang.String> names",
        "@N(v=2) java.lang.String @N [] arr",
        "@N java.util.Map$Entry<java.lang.String, ? extends @N java.lang.Number> e",
        "public TypeUses()",
        "public <@N U extends @Inv java.lang.Comparable<U>> @N U m(@N int, @N java.util.List<U>) throws @N java.lang.Exception",
        "void recv()",
        "public int compareTo(TypeUses<T>)",
        "static void many()",
        "public int compareTo(java.lang.Object)",
    };
    EXPECT_EQ(declarations, expected);
    EXPECT_TRUE(details.m_problems.empty());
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
         }) {
        std::string out;
        CSignatureParser parser(row.signature);
        parser.SetAnnotator(&echo);
        ASSERT_TRUE(parser.ParseField(out)) << row.signature;
        EXPECT_EQ(out, row.text);
    }
}

} // namespace
