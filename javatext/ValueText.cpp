/*
 * Turns constants, floating-point numbers and annotations from a class file into Java text,
 * appending to the caller's string. A constant is written by its kind, and an integer also by the
 * field's descriptor; an annotation's element is written by its tag. Annotations and element
 * values call each other, because an element can hold an annotation or an array of further values.
 * Their loops test the size of the whole output before each part, which keeps repeated references
 * to long texts from growing it without end.
 */
#include "ValueText.h"

#include "JavaText.h"
#include "ModifiedUtf8.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Writes value's shortest round-trip digits as Java does: plain from 10^-3 up to
// 10^7, else d.dddE±n, and always at least one digit after the point.
template <typename T>
std::string JavaFloatingText(T value)
{
    // NaN, the infinities and zero are settled first. The digit code below relies on a mantissa
    // and an 'e', and to_chars writes no 'e' for "nan" or "inf".
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero compares equal to zero, so only the sign bit can tell them apart.
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";

    // The longest shortest-form double takes 24 characters, so the buffer cannot run out and the
    // error code is not looked at.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // Java writes at least two digits: where one would do, the two closest to the value
    // (4.9E-324, not 5.0E-324), which read back as it too.
    if (text.find('.') == std::string_view::npos) {
        // A precision of 1 means one digit after the point: 5e-324 becomes 4.9e-324, and 1e+00
        // becomes 1.0e+00.
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1);
        text = std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
    }
    const std::size_t e = text.find('e');
    std::string digits;
    std::string out;
    for (const char c : text.substr(0, e)) {
        if (c == '-')
            out += '-';
        else if (c != '.')
            digits += c;
    }
    // The second digit may be a 0 that only the form above asked for.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // to_chars writes no terminating zero and atoi needs one, hence the copy into a string. The
    // exponent comes with a sign and padding, so "+02" reads as 2.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const T magnitude = std::fabs(value);
    if (magnitude >= static_cast<T>(1e-3) && magnitude < static_cast<T>(1e7)) {
        // For 0.00123 the digits are 123 and the exponent is -3, so two zeros go between "0." and
        // the digits.
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            // whole is the number of digits before the point. 1200 has digits 12 and exponent 3,
            // so whole is 4 and two zeros are added to give 1200.0. 12.5 has digits 125 and whole
            // 2, so the digits are split.
            const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
                out += ".0";
            } else {
                out += digits.substr(0, whole);
                out += '.';
                out += digits.substr(whole);
            }
        }
        return out;
    }
    // Scientific form puts one digit before the point and at least one after it, as in 1.0E300 or
    // 1.5E-7. std::to_string adds neither a plus sign nor padding to the exponent.
    out += digits[0];
    out += '.';
    out += digits.size() > 1 ? digits.substr(1) : "0";
    out += 'E';
    out += std::to_string(exponent);
    return out;
}

double AsDouble(const SConstant& constant)
{
    return std::bit_cast<double>(constant.bits);
}

float AsFloat(const SConstant& constant)
{
    // bit_cast needs both types to be of the same size, so the low 32 bits are taken first.
    return std::bit_cast<float>(static_cast<std::uint32_t>(constant.bits));
}

std::int32_t AsInt(const SConstant& constant)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(constant.bits));
}

// Dotted, from a field descriptor Lpkg/Name; (or any other text, dotted as it stands).
void AppendDescriptorName(std::string& out, std::string_view descriptor)
{
    std::size_t pos = 0;
    out += DescriptorToType(descriptor, pos, true);
}

} // namespace

// Measures all of out, including what the caller had in it before. A text of exactly kMaxValueText
// bytes is left alone; one byte more is cut.
bool CutAtMaxText(std::string& out)
{
    if (out.size() <= kMaxValueText)
        return false;
    out += kCutMark;
    return true;
}

std::string JavaDoubleText(double value)
{
    return JavaFloatingText(value);
}

std::string JavaFloatText(float value)
{
    return JavaFloatingText(value);
}

// descriptor matters only for the integer kind, because a class file stores boolean, byte, char
// and short constants as ints. The other kinds return from the switch, and the integer kind breaks
// out of it to the tests below.
void AppendConstantText(std::string& out, const SConstant& constant, std::string_view descriptor)
{
    switch (constant.kind) {
    case SConstant::kindString:
        AppendJavaQuoted(out, constant.text, '"');
        return;
    case SConstant::kindLong:
        out += std::to_string(static_cast<std::int64_t>(constant.bits));
        out += 'l';
        return;
    case SConstant::kindFloat:
        out += JavaFloatText(AsFloat(constant));
        out += 'f';
        return;
    case SConstant::kindDouble:
        out += JavaDoubleText(AsDouble(constant));
        out += 'd';
        return;
    case SConstant::kindInteger:
        break;
    }
    const std::int32_t value = AsInt(constant);
    if (descriptor == "Z") {
        out += value != 0 ? "true" : "false";
    } else if (descriptor == "C") {
        // A char is one UTF-16 unit, quoted as a text of that one unit would be.
        std::string unit;
        // The cast keeps the low 16 bits, so the value is always within one UTF-16 unit; -1
        // becomes 0xFFFF.
        AppendUtf8CodePoint(unit, static_cast<std::uint16_t>(value));
        AppendJavaQuoted(out, unit, '\'');
    } else if (descriptor == "B") {
        // Narrowing keeps the printed number in the field's range: 200 in a byte field is written
        // as -56, and 40000 in a short field as -25536.
        out += std::to_string(static_cast<std::int8_t>(value));
    } else if (descriptor == "S") {
        out += std::to_string(static_cast<std::int16_t>(value));
    } else {
        out += std::to_string(value);
    }
}

// Follows Java source rather than javap's style, so a long ends in L and a double has no suffix.
void AppendElementValueText(std::string& out, const SElementValue& value)
{
    switch (value.tag) {
    case 'B':
    case 'S':
    case 'I':
        out += std::to_string(AsInt(value.constant));
        return;
    case 'C':
        // Passing "C" as the descriptor reuses the character quoting of a constant field.
        AppendConstantText(out, value.constant, "C");
        return;
    case 'Z':
        out += AsInt(value.constant) != 0 ? "true" : "false";
        return;
    case 'J':
        out += std::to_string(static_cast<std::int64_t>(value.constant.bits));
        out += 'L';
        return;
    case 'F': {
        // Java source has no literal for these; javac folds the divisions back.
        const float f = AsFloat(value.constant);
        if (std::isnan(f))
            out += "0.0f/0.0f";
        else if (std::isinf(f))
            out += f < 0 ? "-1.0f/0.0f" : "1.0f/0.0f";
        else
            out += JavaFloatText(f) + 'f';
        return;
    }
    case 'D': {
        const double d = AsDouble(value.constant);
        if (std::isnan(d))
            out += "0.0/0.0";
        else if (std::isinf(d))
            out += d < 0 ? "-1.0/0.0" : "1.0/0.0";
        else
            out += JavaDoubleText(d);
        return;
    }
    case 's':
        AppendJavaQuoted(out, value.constant.text, '"');
        return;
    case 'e':
        AppendDescriptorName(out, value.type);
        out += '.';
        out += value.name;
        return;
    case 'c':
        AppendDescriptorName(out, value.type);
        out += ".class";
        return;
    case '@':
        // The list is tested because front() on an empty one is undefined; an empty one adds
        // nothing.
        if (!value.nested.empty())
            AppendAnnotationText(out, value.nested.front());
        return;
    case '[': {
        out += '{';
        for (std::size_t i = 0; i < value.values.size(); ++i) {
            // The size is tested before each element, so the text stops between elements and not
            // inside one. An empty array skips the loop and gives {}.
            if (CutAtMaxText(out))
                return;
            if (i)
                out += ", ";
            AppendElementValueText(out, value.values[i]);
        }
        out += '}';
        return;
    }
    default:
        return;
    }
}

void AppendAnnotationText(std::string& out, const SAnnotation& annotation)
{
    out += '@';
    AppendDescriptorName(out, annotation.type);
    // An annotation without elements is written without parentheses.
    if (annotation.elements.empty())
        return;
    out += '(';
    // The name may be dropped only when value stands alone: @A(1), but @A(value=1, n=2).
    const bool soleValue = annotation.elements.size() == 1 && annotation.elements.front().name == "value";
    for (std::size_t i = 0; i < annotation.elements.size(); ++i) {
        if (CutAtMaxText(out))
            return;
        if (i)
            out += ", ";
        if (!soleValue) {
            out += annotation.elements[i].name;
            out += '=';
        }
        AppendElementValueText(out, annotation.elements[i].value);
    }
    out += ')';
}
