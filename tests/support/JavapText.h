#pragma once

#include <string>

class CJavaClass;

// What the JDK's javap -p prints for the class, built from the declaration
// writer: "Compiled from" when there is a source file, the class line with
// " {", each member or module directive indented by two blanks with ";", "}".
// Texts stay as stored (modified UTF-8), which javap's ASCII classes share.
std::string JavapText(const CJavaClass& javaClass);
