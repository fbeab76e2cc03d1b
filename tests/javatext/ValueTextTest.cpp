/*
 * Checks how numbers, constants, annotations and class file versions are turned into text. Integer
 * and Value build the decoded records by hand, so no class file is read here. Constants and
 * annotation values follow different rules for the same kind of data: a long ends in a small l as
 * a constant but in a capital L inside an annotation. The expected strings are exact, down to
 * suffixes, escapes and the order of elements.
 */
#include "ClassAttributes.h"
#include "DeclarationWriter.h"
#include "ValueText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Java's Double.toString and Float.toString, as JDK 19 and later write them.
TEST(ValueText, FloatingPointAsJavaWritesIt)
{
    // The rows sit on both sides of the switch to an exponent: 0.001 and 9999999.0 are written
    // plainly, 0.0001 and 1e7 are not. The smallest double keeps two digits, 4.9E-324, though
    // 5E-324 would read back as the same value.
    const struct {
        double value;
        const char* text;
    } kDoubles[] = {
        {0.0, "0.0"},        {-0.0, "-0.0"},           {1.0, "1.0"},       {2.5, "2.5"},
        {0.001, "0.001"},    {0.0001, "1.0E-4"},       {1e7, "1.0E7"},     {9999999.0, "9999999.0"},
        {1e300, "1.0E300"},  {123456.789, "123456.789"}, {1e23, "1.0E23"}, {-1.5e-10, "-1.5E-10"},
        {4.9e-324, "4.9E-324"}, {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {std::nan(""), "NaN"}, {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& row : kDoubles)
        EXPECT_EQ(JavaDoubleText(row.value), row.text) << row.text;
    EXPECT_EQ(JavaFloatText(0.5f), "0.5");
    EXPECT_EQ(JavaFloatText(1.4e-45f), "1.4E-45");
    // Floats need the shortest digits for their own width: widened to double, this value would
    // come out as 0.10000000149011612.
    EXPECT_EQ(JavaFloatText(0.1f), "0.1");
    EXPECT_EQ(JavaFloatText(3.4028235e38f), "3.4028235E38");
}

// Going through the unsigned 32-bit type keeps the upper half of the stored bits zero: -7 is held
// as 0xFFFFFFF9, not sign-extended to 64 bits.
SConstant Integer(std::int32_t value)
{
    return {SConstant::kindInteger, static_cast<std::uint32_t>(value), {}};
}

// ConstantValue as javap -constants writes it.
TEST(ValueText, ConstantsAsJavapWritesThem)
{
    // The descriptor decides the form of an integer constant: 1 under Z is true, while a value
    // under C becomes a character literal. In the string row the last six bytes are two surrogates
    // of three bytes each, ED A0 BD for d83d and ED B8 80 for de00, and each gets an escape of its
    // own.
    const struct {
        SConstant constant;
        const char* descriptor;
        const char* text;
    } kRows[] = {
        {Integer(2147483647), "I", "2147483647"},
        {Integer(-7), "B", "-7"},
        {Integer(300), "S", "300"},
        {Integer(1), "Z", "true"},
        {Integer('\n'), "C", "'\\n'"},
        {Integer('\''), "C", "'\\''"},
        {Integer(0xE9), "C", "'\\u00e9'"},
        {Integer(0), "C", "'\\u0000'"},
        {{SConstant::kindLong, 0x8000000000000000ull, {}}, "J", "-9223372036854775808l"},
        {{SConstant::kindFloat, std::bit_cast<std::uint32_t>(0.5f), {}}, "F", "0.5f"},
        {{SConstant::kindDouble, std::bit_cast<std::uint64_t>(std::nan("")), {}}, "D", "NaNd"},
        {{SConstant::kindString, 0, "say \"hi\"\t\\ caf\xC3\xA9 \xED\xA0\xBD\xED\xB8\x80"}, "Ljava/lang/String;",
         "\"say \\\"hi\\\"\\t\\\\ caf\\u00e9 \\ud83d\\ude00\""},
    };
    for (const auto& row : kRows) {
        std::string text;
        AppendConstantText(text, row.constant, row.descriptor);
        EXPECT_EQ(text, row.text);
    }
}

// Lists and nested annotations have no parameter here; the caller sets values or nested on the
// result.
SElementValue Value(char tag, SConstant constant = {}, std::string_view type = {}, std::string_view name = {})
{
    SElementValue value;
    value.tag = tag;
    value.constant = constant;
    value.type = type;
    value.name = name;
    return value;
}

TEST(ValueText, AnnotationsInJavaSourceForm)
{
    SAnnotation deprecated{"Ljava/lang/Deprecated;", {}};
    const SElementValue since = Value('s', {SConstant::kindString, 0, "9"});
    const SElementValue forRemoval = Value('Z', Integer(1));
    deprecated.elements = {{"since", since}, {"forRemoval", forRemoval}};
    std::string text;
    AppendAnnotationText(text, deprecated);
    EXPECT_EQ(text, "@java.lang.Deprecated(since=\"9\", forRemoval=true)");

    // A sole element named value is written without its name; arrays, enums, classes and nested annotations.
    SElementValue list = Value('[');
    list.values = {Value('e', {}, "Ljava/lang/annotation/ElementType;", "TYPE"), Value('c', {}, "[Ljava/lang/String;"),
                   Value('c', {}, "V")};
    SElementValue nested = Value('@');
    nested.nested = {SAnnotation{"Lpkg/Target;", {{"value", list}}}};
    // Java has no literal for infinity, so the annotation must show it as the expression 1.0/0.0.
    const SElementValue infinite =
        Value('D', {SConstant::kindDouble, std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity()), {}});
    // Shifting a plain int by 40 would be undefined, hence the ull. The result does not fit an
    // int, so Java source needs the L.
    const SElementValue big = Value('J', {SConstant::kindLong, 1ull << 40, {}});
    SAnnotation outer{"LOuter;", {{"inner", nested}, {"limit", infinite}, {"big", big}}};
    text.clear();
    AppendAnnotationText(text, outer);
    EXPECT_EQ(text, "@Outer(inner=@pkg.Target({java.lang.annotation.ElementType.TYPE, java.lang.String[].class, "
                    "void.class}), limit=1.0/0.0, big=1099511627776L)");
}

TEST(ValueText, JavaReleaseOfAVersion)
{
    // The release is the major version less 44, written with a leading 1. up to 48: 48 gives 1.4,
    // 49 gives 5 and 61 gives 17. 44 is below the first release and gives an empty text. Minor 3
    // changes nothing for 45, while 0xFFFF marks a preview class.
    const struct {
        std::uint16_t major, minor;
        const char* release;
    } kRows[] = {{44, 0, ""},  {45, 3, "1.1"},  {46, 0, "1.2"}, {48, 0, "1.4"},
                 {49, 0, "5"}, {52, 0, "8"},    {61, 0, "17"},  {69, 0, "25"},
                 {69, 0xFFFF, "25 (preview)"}};
    for (const auto& row : kRows)
        EXPECT_EQ(CDeclarationWriter::JavaRelease(row.major, row.minor), row.release) << row.major;
}

} // namespace
