#include "CodeText.h"

#include "AttributeIndex.h"
#include "CodeAttribute.h"
#include "InstructionReader.h"
#include "JavaClass.h"
#include "PoolText.h"

#include <charconv>
#include <cstdio>

namespace {

// javap's layout: "Code:" and the instructions one indent in from the member
// (two blanks each), table rows one more, switch cases three more; comments at
// column 40 after the indent.
constexpr std::size_t kCodeIndent = 4;
constexpr std::size_t kRowIndent = 6;
constexpr std::size_t kCaseIndent = 6;
constexpr std::size_t kCommentColumn = 40;

template <typename T>
void AppendNumber(std::string& out, T value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The number right-aligned in width columns, as %5d writes it.
template <typename T>
void AppendPadded(std::string& out, T value, std::size_t width)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const auto length = static_cast<std::size_t>(result.ptr - buffer);
    if (length < width)
        out.append(width - length, ' ');
    out.append(buffer, length);
}

// Characters of a UTF-8 text, for padding the way Java pads a string.
std::size_t Characters(std::string_view text, std::size_t from)
{
    std::size_t count = 0;
    for (std::size_t i = from; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

// javap drops the blanks at the end of every line.
void TrimLine(std::string& out, std::size_t lineStart)
{
    std::size_t end = out.size();
    while (end > lineStart && out[end - 1] == ' ')
        --end;
    out.resize(end);
}

void Comment(std::string& out, std::size_t lineStart, std::size_t indent, const CPoolText& pool, long index)
{
    const std::size_t length = out.size() - lineStart;
    const std::size_t column = indent + kCommentColumn;
    out.append(column > length ? column - length : 1, ' ');
    out += "// ";
    pool.AppendComment(out, index);
}

void AppendSwitchLine(std::string& out, std::size_t indent, std::int64_t key, std::int64_t target)
{
    out += '\n';
    out.append(indent + kCaseIndent, ' ');
    AppendPadded(out, key, 12);
    out += ": ";
    AppendNumber(out, target);
}

} // namespace

void AppendInstruction(std::string& out, const SInstruction& insn, const CInstructionReader& reader,
                       const CPoolText& pool, std::size_t indent)
{
    const std::size_t lineStart = out.size();
    out.append(indent, ' ');
    AppendPadded(out, insn.pc, 4);
    out += ": ";
    out += insn.name;
    if (insn.name.size() < 13)
        out.append(13 - insn.name.size(), ' ');
    out += ' ';

    switch (insn.kind) {
    case OperandKind::byteValue:
    case OperandKind::shortValue:
    case OperandKind::local:
    case OperandKind::branch2:
    case OperandKind::branch4:
        AppendNumber(out, insn.operand);
        break;
    case OperandKind::localIncrement:
        AppendNumber(out, insn.operand);
        out += ", ";
        AppendNumber(out, insn.operand2);
        break;
    case OperandKind::arrayType:
        out += ' ';
        out += ArrayTypeName(static_cast<std::uint8_t>(insn.operand));
        break;
    case OperandKind::pool1:
    case OperandKind::pool2:
        out += '#';
        AppendNumber(out, insn.operand);
        Comment(out, lineStart, indent, pool, static_cast<long>(insn.operand));
        break;
    case OperandKind::poolCount:
    case OperandKind::poolZero:
    case OperandKind::poolDims:
        out += '#';
        AppendNumber(out, insn.operand);
        out += ",  ";
        AppendNumber(out, insn.operand2);
        Comment(out, lineStart, indent, pool, static_cast<long>(insn.operand));
        break;
    case OperandKind::tableSwitch:
    case OperandKind::lookupSwitch: {
        out += "{ // ";
        if (insn.kind == OperandKind::tableSwitch) {
            AppendNumber(out, insn.low);
            out += " to ";
            AppendNumber(out, insn.high);
        } else {
            AppendNumber(out, insn.caseCount);
        }
        for (std::uint32_t i = 0; i < insn.caseCount; ++i)
            AppendSwitchLine(out, indent, reader.CaseKey(insn, i), reader.CaseTarget(insn, i));
        out += '\n';
        out.append(indent + kCaseIndent, ' ');
        out += "     default: ";
        AppendNumber(out, insn.defaultTarget);
        out += '\n';
        out.append(indent + kCaseIndent, ' ');
        out += '}';
        return;
    }
    case OperandKind::none:
    case OperandKind::wide:
    case OperandKind::unknown:
        break;
    }
    TrimLine(out, lineStart);
}

void AppendCodeFault(std::string& out, const CInstructionReader& reader)
{
    out += "error at byte ";
    AppendNumber(out, reader.FaultPc());
    out += ": ";
    out += reader.FaultReason();
}

void AppendHandlerRow(std::string& out, const CCodeAttribute& code, std::size_t row, const CPoolText& pool)
{
    const CCodeAttribute::SHandler& handler = code.m_handlers[row];
    out += ' ';
    AppendPadded(out, handler.startPc, 5);
    out += ' ';
    AppendPadded(out, handler.endPc, 5);
    out += ' ';
    AppendPadded(out, handler.handlerPc, 5);
    out += "   ";
    if (handler.catchType == 0) {
        out += "any";
    } else {
        out += "Class ";
        pool.AppendValue(out, handler.catchType);
    }
}

void AppendLocalVariableRow(std::string& out, const CCodeAttribute& code, std::size_t row, const CPoolText& pool)
{
    const CCodeAttribute::SLocalVariable& local = code.m_localVariables[row];
    AppendPadded(out, local.startPc, 5);
    out += ' ';
    AppendPadded(out, local.length, 7);
    out += ' ';
    AppendPadded(out, local.slot, 5);
    out += ' ';
    std::string name;
    pool.AppendValue(name, local.nameIndex);
    const std::size_t characters = Characters(name, 0);
    if (characters < 5)
        out.append(5 - characters, ' ');
    out += name;
    out += "   ";
    pool.AppendValue(out, local.descriptorIndex);
}

bool AppendCode(std::string& out, const CCodeAttribute& code, const CPoolText& pool, bool lines)
{
    auto line = [&](std::size_t indent, std::string_view text) {
        out.append(indent, ' ');
        out += text;
        out += '\n';
    };
    line(kCodeIndent, "Code:");

    CInstructionReader reader(code.m_code);
    SInstruction insn;
    while (reader.Next(insn)) {
        AppendInstruction(out, insn, reader, pool, kCodeIndent);
        out += '\n';
    }
    if (reader.Faulted()) {
        out.append(kCodeIndent, ' ');
        AppendCodeFault(out, reader);
        out += '\n';
    }

    if (!code.m_handlers.empty()) {
        line(kCodeIndent, "Exception table:");
        line(kRowIndent, " from    to  target type");
        for (std::size_t row = 0; row < code.m_handlers.size(); ++row) {
            const std::size_t start = out.size();
            out.append(kRowIndent, ' ');
            AppendHandlerRow(out, code, row, pool);
            TrimLine(out, start);
            out += '\n';
        }
    }

    if (lines) {
        for (const auto& table : code.m_tables) {
            if (!table.bLocals) {
                line(kCodeIndent, "LineNumberTable:");
                for (std::size_t row = table.first; row < table.first + table.count; ++row) {
                    out.append(kRowIndent, ' ');
                    out += "line ";
                    AppendNumber(out, code.m_lineNumbers[row].line);
                    out += ": ";
                    AppendNumber(out, code.m_lineNumbers[row].startPc);
                    out += '\n';
                }
            } else {
                line(kCodeIndent, "LocalVariableTable:");
                line(kRowIndent, "Start  Length  Slot  Name   Signature");
                for (std::size_t row = table.first; row < table.first + table.count; ++row) {
                    const std::size_t start = out.size();
                    out.append(kRowIndent, ' ');
                    AppendLocalVariableRow(out, code, row, pool);
                    TrimLine(out, start);
                    out += '\n';
                }
            }
        }
    }

    for (const auto& problem : code.m_problems) {
        out.append(kCodeIndent, ' ');
        out += "error at file offset ";
        AppendNumber(out, problem.offset);
        out += ": ";
        out += problem.reason;
        out += '\n';
    }
    return !reader.Faulted() && code.m_problems.empty();
}

bool AppendMemberCode(std::string& out, const CJavaClass& javaClass, const CAttributeIndex& index,
                      const CPoolText& pool, std::size_t member, bool lines, bool* pClean)
{
    const SAttribute* attribute = index.FindMemberAttribute(member, "Code");
    if (!attribute)
        return false;
    CCodeAttribute code;
    code.Decode(std::span(javaClass.m_image).subspan(attribute->offset, attribute->length), attribute->offset,
                index.Pool());
    const bool clean = AppendCode(out, code, pool, lines);
    if (pClean)
        *pClean = clean;
    return true;
}
