#pragma once

#include "JavaMember.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Access flags, field types and method signatures as they read in Java source.
// fullNames off shortens names from the package java.lang (java.lang.String
// becomes String; java.lang.reflect.Method becomes reflect.Method).

// The words of the set flags, in a fixed order, separated by one blank; empty for none.
std::string AccessFlagsText(std::uint32_t flags);
// The class file version as the header shows it: "61.0" for major 61, minor 0.
std::string VersionText(std::uint16_t major, std::uint16_t minor);

// The Java word for a primitive type's descriptor character (B C D F I J S Z) or V
// ("void"); null for any other.
constexpr const char* PrimitiveTypeName(char c)
{
    switch (c) {
    case 'B': return "byte";
    case 'C': return "char";
    case 'D': return "double";
    case 'F': return "float";
    case 'I': return "int";
    case 'J': return "long";
    case 'S': return "short";
    case 'Z': return "boolean";
    case 'V': return "void";
    default: return nullptr;
    }
}

// Reads one field descriptor at pos and moves pos past it; stops at the end of the
// text where a ";" is missing. An unknown descriptor character gives an empty type.
std::string DescriptorToType(std::string_view descriptor, std::size_t& pos, bool fullNames);
// Moves pos past one field descriptor exactly as DescriptorToType would, without writing it.
void SkipDescriptorType(std::string_view descriptor, std::size_t& pos);
// The same, appended to out.
void AppendDescriptorType(std::string& out, std::string_view descriptor, std::size_t& pos, bool fullNames);

// A class or package name as stored (java/util/Map$Entry) with dots (java.util.Map$Entry), appended to out.
void AppendDottedName(std::string& out, std::string_view name);
// Each '/' of the size bytes at text made a '.', in place.
void DotSlashes(char* text, std::size_t size);
// The parameter types of a method descriptor with full names, joined by ", " as the
// JDK's javap writes them, appended to out.
void AppendParameterTypes(std::string& out, std::string_view descriptor);

// One line of Java for a field ("public static final int MAX") or a method
// ("public static void main (String[])"; one leading blank when it has no modifiers).
std::string MemberSignature(const CJavaMember& member, bool fullNames);
// The same, appended to out, for callers that write many lines into one text.
void AppendMemberSignature(std::string& out, const CJavaMember& member, bool fullNames);
