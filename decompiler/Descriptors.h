#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads one field descriptor at pos into out and moves past it; false when the
// text holds none there (an array of more than 255 dimensions is none either).
bool ReadFieldDescriptor(std::string_view text, std::size_t& pos, std::string& out);
// A whole field descriptor.
bool IsFieldDescriptor(std::string_view text);
// A method descriptor's parameter types and return type ("V" for void).
bool ReadMethodDescriptor(std::string_view text, std::vector<std::string>& parameters, std::string& returnType);
// The descriptor of a class named as a Class entry names it: an array descriptor stays as it is.
std::string ClassDescriptor(std::string_view slashed);
// Words the descriptor's values take on the operand stack.
inline int Words(const std::string& type)
{
    return type == "J" || type == "D" ? 2 : 1;
}
