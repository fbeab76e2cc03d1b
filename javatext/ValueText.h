#pragma once

#include "ClassAttributes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Constant values and annotations as Java text. Names stay as stored (modified
// UTF-8); quoted strings and characters are escaped to plain ASCII.

// A ConstantValue as the JDK's javap writes it after " = ": 7, 9l, 0.5f, NaNd,
// '\n', true, "text". descriptor is the field's: it tells a char, a boolean, a
// byte and a short from an int.
void AppendConstantText(std::string& out, const SConstant& constant, std::string_view descriptor);

// Java's own text for a double or float (Double.toString, Float.toString):
// the shortest digits that read back as the value, 1.0E300, 0.001, -0.0, NaN.
std::string JavaDoubleText(double value);
std::string JavaFloatText(float value);

// A class file can name one long text from thousands of places, so a text made of
// such references stops growing past this many bytes and ends in "…" instead.
inline constexpr std::size_t kMaxValueText = std::size_t{1} << 20;
// What stands where a text was cut.
inline constexpr std::string_view kCutMark = "\xE2\x80\xA6";
// Appends "…" and returns true when out has grown past kMaxValueText.
bool CutAtMaxText(std::string& out);

// An annotation in Java source form: @java.lang.Deprecated(since="9", forRemoval=true);
// a sole element named value is written without its name.
void AppendAnnotationText(std::string& out, const SAnnotation& annotation);
// One element value in Java source form: 3, 1.5f, "a", java.lang.annotation.ElementType.TYPE,
// java.lang.String[].class, @A, {1, 2}.
void AppendElementValueText(std::string& out, const SElementValue& value);
