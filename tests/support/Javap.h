#pragma once

#include <string>
#include <string_view>
#include <vector>

// The JDK's javap as the reference for code and pool texts. Tests that compare
// with it skip when none is found.

// JAVAP from the environment, else JDK 17's, else the oldest installed; empty when there is none.
const std::string& FindJavap();
// javap's standard output for args under LC_ALL=C.UTF-8 (its output follows the
// locale); empty when it did not exit cleanly.
std::string RunJavap(const std::vector<std::string>& args);

// Each "    Code:" section of javap -c output, from that line up to the empty line
// or the "}" that ends the method, in order.
std::vector<std::string> JavapCodeSections(std::string_view output);
// Each "Constant pool:" section of javap -v output, up to the "{" after it, in order.
std::vector<std::string> JavapPoolSections(std::string_view output);
// Every run of blanks as one, and none at the end of a line: how the texts compare.
std::string SquashBlanks(std::string_view text);
