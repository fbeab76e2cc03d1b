#pragma once

#include <cstdint>
#include <string>

// Java source literals that read back as exactly the value: NaN and the infinities
// as divisions, a char outside printable ASCII as a cast of its number.
std::string FloatLiteral(float value);
std::string DoubleLiteral(double value);
std::string CharLiteral(std::int64_t value);
// An int-category constant in the form a value of type (a descriptor: Z B C S I) is written.
std::string IntLiteralAs(std::int64_t value, char type);
