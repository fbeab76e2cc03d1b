/*
 * Writes constants as Java source expressions that yield the same value, falling back on a
 * division, a cast or a plain number where no direct literal fits.
 */
#include "JavaLiterals.h"

#include "ValueText.h"

#include <cmath>

std::string FloatLiteral(float value)
{
    // Only NaN differs from itself. Java has no literal for it or for the infinities, so a
    // constant division is written.
    if (value != value)
        return "(0.0f / 0.0f)";
    if (std::isinf(value))
        return value > 0 ? "(1.0f / 0.0f)" : "(-1.0f / 0.0f)";
    return JavaFloatText(value) + "f";
}

std::string DoubleLiteral(double value)
{
    if (value != value)
        return "(0.0 / 0.0)";
    if (std::isinf(value))
        return value > 0 ? "(1.0 / 0.0)" : "(-1.0 / 0.0)";
    return JavaDoubleText(value);
}

std::string CharLiteral(std::int64_t value)
{
    // Printable ASCII is quoted as it is, except the quote and backslash, which need escapes.
    // Other values such as 233 become "(char) 233".
    if (value >= 0x20 && value < 0x7F && value != '\'' && value != '\\')
        return std::string("'") + static_cast<char>(value) + "'";
    switch (value) {
    case '\'': return "'\\''";
    case '\\': return "'\\\\'";
    case '\n': return "'\\n'";
    case '\t': return "'\\t'";
    case '\r': return "'\\r'";
    default: return "(char) " + std::to_string(value);
    }
}

std::string IntLiteralAs(std::int64_t value, char type)
{
    switch (type) {
    case 'Z':
        // A value other than 0 or 1 is no boolean and is written as a number.
        if (value == 0 || value == 1)
            return value ? "true" : "false";
        break;
    case 'C':
        if (value >= 0 && value <= 0xFFFF)
            return CharLiteral(value);
        break;
    case 'B':
        return "(byte) " + std::to_string(value);
    case 'S':
        return "(short) " + std::to_string(value);
    case 'J':
        return std::to_string(value) + "L";
    case 'F':
        return std::to_string(value) + ".0f";
    case 'D':
        return std::to_string(value) + ".0";
    default:
        break;
    }
    return std::to_string(value);
}
