#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ClassAttributes.h"
#include "CodeAttribute.h"

class CAttributeIndex;
class CJavaClass;
class CPoolText;

// A method's code as the JDK's javap -c writes it, at javap's indentation:
// "Code:" and the instruction lines four blanks in, the switch cases, the
// exception table and, with lines, the line-number and local-variable tables.
// Code that cannot be decoded to its end is written up to the fault, then one
// line says where and why. member is an index into m_members of a parsed class;
// false, and nothing written, when it has no Code attribute. *pClean tells
// whether the code could be decoded to its end. Each operand or table row that
// names what the pool does not hold is written as javap writes it and goes to
// *pDangling ("the code of method 3 at byte 4: #65535 is no constant pool entry").
bool AppendMemberCode(std::string& out, const CJavaClass& javaClass, const CAttributeIndex& index,
                      const CPoolText& pool, std::size_t member, bool lines, bool* pClean = nullptr,
                      std::vector<SProblem>* pDangling = nullptr);

// A method's code in the pieces --format=json carries, each of them javap's text
// without the indent before it.
struct SCodeParts {
    std::uint16_t maxStack = 0;
    std::uint16_t maxLocals = 0;
    std::vector<std::string> instructions;    // "4: invokespecial #3 ..."; a switch with its case lines
    std::vector<std::string> exceptionTable;  // "0     8     9   Class java/io/IOException"
    std::vector<std::pair<std::uint16_t, std::uint16_t>> lineNumbers;  // start pc, line
    std::vector<std::string> localVariables;  // "0       5     0  this   LFlow;"
    // Where the code could not be decoded (image offsets) and why, naming the method by its index.
    std::vector<std::pair<std::size_t, std::string>> problems;
    // What the code names that the pool does not hold, as AppendMemberCode tells it.
    std::vector<SProblem> dangling;
};
// The pieces of member's code; false, and parts untouched, when it has no Code attribute.
bool MemberCodeParts(SCodeParts& parts, const CJavaClass& javaClass, const CAttributeIndex& index,
                     const CPoolText& pool, std::size_t member, bool lines);

// The instruction lines of a code array, each indent blanks in, as AppendMemberCode writes
// them; code that cannot be decoded to its end is followed by "error at byte N: REASON",
// false then, and the words after "error at " go to *pFault. Each operand that names what
// the pool does not hold goes to *pDangling as AppendMemberCode tells it, for member's
// code at image offset codeOffset.
bool AppendInstructionLines(std::string& out, std::span<const std::uint8_t> code, const CPoolText& pool,
                            std::size_t indent, std::string* pFault = nullptr,
                            std::vector<SProblem>* pDangling = nullptr, std::size_t member = 0,
                            std::size_t codeOffset = 0);
// How AppendMemberCode tells what a part of member's code names that the pool does not
// hold: "the code of method 3" and where (" at byte 4", ", exception table row 0"), then why.
std::string CodeProblem(std::size_t member, const std::string& where, const std::string& why);
// Rows of the exception and local-variable tables as javap writes them, without indent or newline.
// What a row names that the pool does not hold goes to *pDangling, when given and still empty.
void AppendHandlerRow(std::string& out, const CCodeAttribute& code, std::size_t row, const CPoolText& pool,
                      std::string* pDangling = nullptr);
void AppendLocalVariableRow(std::string& out, const CCodeAttribute::SLocalVariable& local, const CPoolText& pool,
                            std::string* pDangling = nullptr);
