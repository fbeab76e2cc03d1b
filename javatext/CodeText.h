#pragma once

#include <cstddef>
#include <string>

class CAttributeIndex;
class CCodeAttribute;
class CJavaClass;
class CInstructionReader;
class CPoolText;
struct SInstruction;

// A method's code as the JDK's javap -c writes it, at javap's indentation:
// "Code:" and the instruction lines four blanks in, the switch cases, the
// exception table and, with lines, the line-number and local-variable tables.
// Code that cannot be decoded to its end is written up to the fault, then one
// line says where and why. Returns false when anything could not be decoded.
bool AppendCode(std::string& out, const CCodeAttribute& code, const CPoolText& pool, bool lines);
// The same for member (an index into m_members) of a parsed class, decoded from its
// Code attribute; false, and nothing written, when the member has none. *pClean
// tells whether the code could be decoded to its end.
bool AppendMemberCode(std::string& out, const CJavaClass& javaClass, const CAttributeIndex& index,
                      const CPoolText& pool, std::size_t member, bool lines, bool* pClean = nullptr);

// One instruction as javap writes it, its line indented by indent blanks and
// without the final newline ("    4: invokespecial #3   // Method ..." at 2); a
// switch's further lines follow after newlines, six blanks further in.
void AppendInstruction(std::string& out, const SInstruction& insn, const CInstructionReader& reader,
                       const CPoolText& pool, std::size_t indent);
// The line that ends code which could not be decoded to its end, without indent or newline.
void AppendCodeFault(std::string& out, const CInstructionReader& reader);

// Rows of the tables as javap writes them, without indent or newline.
void AppendHandlerRow(std::string& out, const CCodeAttribute& code, std::size_t row, const CPoolText& pool);
void AppendLocalVariableRow(std::string& out, const CCodeAttribute& code, std::size_t row, const CPoolText& pool);
