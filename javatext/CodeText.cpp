/*
 * Writes a method's instructions, exception table, line numbers and local variables in javap's
 * layout, either as one block of text or as separate pieces for JSON. Both ways decode the Code
 * attribute first and share the functions that format an instruction or a table row, so their
 * wording agrees. Formatting a piece may leave a reason why a pool reference does not fit; it has
 * to be collected right after that piece, together with its place, before the next one is written.
 * A fault in the bytecode ends the instructions, but the tables after them are still written.
 */
#include "CodeText.h"

#include "AttributeIndex.h"
#include "CodeAttribute.h"
#include "InstructionReader.h"
#include "JavaClass.h"
#include "JavapStrings.h"
#include "PoolText.h"

namespace {

// javap's layout: "Code:" and the instructions one indent in from the member
// (two blanks each), table rows one more, switch cases three more; comments at
// column 40 after the indent.
constexpr std::size_t kCodeIndent = 4;
constexpr std::size_t kRowIndent = 6;
constexpr std::size_t kCaseIndent = 6;
constexpr std::size_t kCommentColumn = 40;

// Characters of a UTF-8 text, for padding the way Java pads a string.
std::size_t Characters(std::string_view text)
{
    // Bytes of the form 10xxxxxx continue a character and are not counted: a two-byte "é" counts
    // once. In modified UTF-8 a character beyond U+FFFF is two surrogates of three bytes each and
    // counts twice, which is also its length in Java.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Collects what one method's code names that the pool does not hold, a problem for each
// instruction or row; without a list, nothing is looked for.
class CDanglingList
{
public:
    // pList may be null. Reason() then hands out null, so the text functions have nowhere to leave
    // a reason.
    CDanglingList(std::vector<SProblem>* pList, std::size_t member, std::size_t codeOffset)
        : m_pList(pList), m_member(member), m_codeOffset(codeOffset)
    {
    }
    // Where the next text says why it wrote "???", or null.
    std::string* Reason() { return m_pList ? &m_reason : nullptr; }
    // Takes the reason, if the last text gave one, as a problem of the part named by
    // where and number (" at byte " and the pc, ", exception table row " and the row).
    void Take(std::size_t pc, const char* where, std::size_t number)
    {
        // This test also guards the null list: without one nobody was given m_reason to fill, so
        // it is still empty. The reason must be cleared after use, or the next instruction or row
        // would be blamed for this one.
        if (m_reason.empty())
            return;
        // pc is relative to the code array and becomes an image offset here. Table rows pass 0,
        // which puts their problem at the start of the code.
        m_pList->push_back({m_codeOffset + pc, CodeProblem(m_member, where + std::to_string(number), m_reason)});
        m_reason.clear();
    }

private:
    std::vector<SProblem>* m_pList;
    std::size_t m_member;
    std::size_t m_codeOffset;
    std::string m_reason;
};

// The kinds of entry an instruction's pool operand must name, and how its reason puts them;
// 0 for an instruction that takes none.
struct SOperandKinds {
    // A set of pool tags as CPoolText::Kinds builds it, so that one check can accept several
    // kinds.
    std::uint32_t tags = 0;
    std::string_view wanted;
};
SOperandKinds OperandKinds(std::uint8_t opcode)
{
    using Pool = CConstantPool;
    switch (opcode) {
    case 0x12:  // ldc
    case 0x13:  // ldc_w
        return {CPoolText::Kinds({Pool::tagInteger, Pool::tagFloat, Pool::tagString, Pool::tagClass,
                                  Pool::tagMethodType, Pool::tagMethodHandle, Pool::tagDynamic}),
                "an Integer, Float, String, Class, MethodType, MethodHandle or Dynamic"};
    // A Dynamic constant is accepted here and for ldc alike; its tag alone does not tell whether
    // the value takes one stack slot or two.
    case 0x14:  // ldc2_w
        return {CPoolText::Kinds({Pool::tagLong, Pool::tagDouble, Pool::tagDynamic}), "a Long, Double or Dynamic"};
    case 0xb2:  // getstatic
    case 0xb3:  // putstatic
    case 0xb4:  // getfield
    case 0xb5:  // putfield
        return {CPoolText::Kinds({Pool::tagFieldref}), "a Fieldref"};
    case 0xb6:  // invokevirtual
        return {CPoolText::Kinds({Pool::tagMethodref}), "a Methodref"};
    // These two may call methods declared in interfaces, such as static or private ones, hence the
    // second kind. invokevirtual may not, and invokeinterface takes nothing else.
    case 0xb7:  // invokespecial
    case 0xb8:  // invokestatic
        return {CPoolText::Kinds({Pool::tagMethodref, Pool::tagInterfaceMethodref}), "a Methodref or InterfaceMethodref"};
    case 0xb9:  // invokeinterface
        return {CPoolText::Kinds({Pool::tagInterfaceMethodref}), "an InterfaceMethodref"};
    case 0xba:  // invokedynamic
        return {CPoolText::Kinds({Pool::tagInvokeDynamic}), "an InvokeDynamic"};
    case 0xbb:  // new
    case 0xbd:  // anewarray
    case 0xc0:  // checkcast
    case 0xc1:  // instanceof
    case 0xc5:  // multianewarray
        return {CPoolText::Kinds({Pool::tagClass}), "a Class"};
    default:
        return {};
    }
}

// An operand that names an entry of another kind than its instruction takes is
// written as javap writes it (its comment names what the entry is), and told.
void CheckOperandKind(const SInstruction& insn, const CPoolText& pool, std::string* pDangling)
{
    // Without a listener the check has no effect on the output, so the wording below is not built
    // either.
    if (!pDangling)
        return;
    const SOperandKinds kinds = OperandKinds(insn.opcode);
    if (kinds.tags == 0)
        return;
    // Gives the start of the reason, such as "ldc2_w needs a Long, Double or Dynamic".
    std::string user(insn.name);
    user += " needs ";
    user += kinds.wanted;
    pool.CheckKind(static_cast<long>(insn.operand), kinds.tags, user, pDangling);
}

void Comment(std::string& out, std::size_t lineStart, std::size_t indent, const CPoolText& pool, long index,
             std::string* pDangling)
{
    // The column counts from the start of the line and moves with the indent: with an indent of 4
    // the comment is padded to column 44.
    PadToColumn(out, lineStart, indent + kCommentColumn);
    out += "// ";
    pool.AppendComment(out, index, pDangling);
}

void AppendSwitchLine(std::string& out, std::size_t indent, std::int64_t key, std::int64_t target)
{
    out += '\n';
    out.append(indent + kCaseIndent, ' ');
    // Twelve columns hold the longest 32-bit key, "-2147483648" with its 11 characters, and keep
    // the colons of the cases below each other.
    AppendDecimal(out, key, 12);
    out += ": ";
    AppendDecimal(out, target);
}

// One instruction as javap writes it, its line indented by indent blanks and
// without the final newline; a switch's further lines follow after newlines, six
// blanks further in.
void AppendInstruction(std::string& out, const SInstruction& insn, const CInstructionReader& reader,
                       const CPoolText& pool, std::size_t indent, std::string* pDangling)
{
    // out may already hold earlier lines, so padding and trimming are measured from here and not
    // from the start of the string.
    const std::size_t lineStart = out.size();
    out.append(indent, ' ');
    AppendDecimal(out, insn.pc, 4);
    out += ": ";
    out += insn.name;
    // The name fills a field of 13 and one blank follows. "iload" gets 8 blanks and then that one;
    // "invokeinterface" with its 15 characters gets just the one.
    if (insn.name.size() < 13)
        out.append(13 - insn.name.size(), ' ');
    out += ' ';

    switch (insn.kind) {
    case OperandKind::byteValue:
    case OperandKind::shortValue:
    case OperandKind::local:
    case OperandKind::branch2:
    case OperandKind::branch4:
        AppendDecimal(out, insn.operand);
        break;
    case OperandKind::localIncrement:
        AppendDecimal(out, insn.operand);
        out += ", ";
        AppendDecimal(out, insn.operand2);
        break;
    case OperandKind::arrayType:
        out += ' ';
        out += ArrayTypeName(static_cast<std::uint8_t>(insn.operand));
        break;
    case OperandKind::pool1:
    case OperandKind::pool2:
        // The kind is checked apart from the comment, because an entry of the wrong kind still has
        // a comment that can be written; without this call the mismatch would go untold.
        CheckOperandKind(insn, pool, pDangling);
        out += '#';
        AppendDecimal(out, insn.operand);
        Comment(out, lineStart, indent, pool, static_cast<long>(insn.operand), pDangling);
        break;
    case OperandKind::poolCount:
    case OperandKind::poolZero:
    case OperandKind::poolDims:
        CheckOperandKind(insn, pool, pDangling);
        out += '#';
        AppendDecimal(out, insn.operand);
        // The second number is separated by a comma and two blanks, unlike the single blank of
        // localIncrement above.
        out += ",  ";
        AppendDecimal(out, insn.operand2);
        Comment(out, lineStart, indent, pool, static_cast<long>(insn.operand), pDangling);
        break;
    case OperandKind::tableSwitch:
    case OperandKind::lookupSwitch: {
        out += "{ // ";
        if (insn.kind == OperandKind::tableSwitch) {
            AppendDecimal(out, insn.low);
            out += " to ";
            AppendDecimal(out, insn.high);
        } else {
            AppendDecimal(out, insn.caseCount);
        }
        // The instruction itself carries just the number of cases. Keys and targets are fetched
        // through the reader, which therefore has to be the one that produced insn.
        for (std::uint32_t i = 0; i < insn.caseCount; ++i)
            AppendSwitchLine(out, indent, reader.CaseKey(insn, i), reader.CaseTarget(insn, i));
        out += '\n';
        out.append(indent + kCaseIndent, ' ');
        // Five blanks and "default" make 12 characters, the width of a case key, so this colon
        // lines up with those above.
        out += "     default: ";
        AppendDecimal(out, insn.defaultTarget);
        out += '\n';
        out.append(indent + kCaseIndent, ' ');
        out += '}';
        // The text ends in a brace here, so there is no padding to trim.
        return;
    }
    case OperandKind::none:
    case OperandKind::wide:
    case OperandKind::unknown:
        break;
    }
    // An instruction without operands would otherwise end in the blanks that pad its name.
    TrimLine(out, lineStart);
}

// Where and why code could not be decoded to its end: "byte 4: unknown opcode 0xcb".
void AppendCodeFault(std::string& out, const CInstructionReader& reader)
{
    out += "byte ";
    AppendDecimal(out, reader.FaultPc());
    out += ": ";
    out += reader.FaultReason();
}

// The instruction lines of AppendInstructionLines, each operand's dangling reference to dangling.
bool AppendInstructions(std::string& out, std::span<const std::uint8_t> code, const CPoolText& pool,
                        std::size_t indent, std::string* pFault, CDanglingList& dangling)
{
    CInstructionReader reader(code);
    SInstruction insn;
    while (reader.Next(insn)) {
        // Reason() and Take() have to enclose each single instruction, so that a reason gets the
        // pc of the instruction that caused it.
        AppendInstruction(out, insn, reader, pool, indent, dangling.Reason());
        dangling.Take(insn.pc, " at byte ", insn.pc);
        out += '\n';
    }
    // Next() returns false both at the end of the code and at a fault; this tells them apart. The
    // lines written before a fault stay in out.
    if (!reader.Faulted())
        return true;
    out.append(indent, ' ');
    out += "error at ";
    // Marks where the words after "error at " begin, so that pFault receives them without the
    // indent and the newline.
    const std::size_t fault = out.size();
    AppendCodeFault(out, reader);
    if (pFault)
        pFault->assign(out, fault);
    out += '\n';
    return false;
}

// The whole text of AppendMemberCode; false when anything could not be decoded.
bool AppendCode(std::string& out, const CCodeAttribute& code, const CPoolText& pool, bool lines,
                CDanglingList& dangling)
{
    auto line = [&](std::size_t indent, std::string_view text) {
        out.append(indent, ' ');
        out += text;
        out += '\n';
    };
    line(kCodeIndent, "Code:");

    // No separate fault text is asked for, as the error line is already part of out. The result is
    // kept until the end, so that the tables are written even after a fault.
    const bool instructionsClean = AppendInstructions(out, code.m_code, pool, kCodeIndent, nullptr, dangling);

    if (!code.m_handlers.empty()) {
        line(kCodeIndent, "Exception table:");
        line(kRowIndent, " from    to  target type");
        for (std::size_t row = 0; row < code.m_handlers.size(); ++row) {
            const std::size_t start = out.size();
            out.append(kRowIndent, ' ');
            AppendHandlerRow(out, code, row, pool, dangling.Reason());
            dangling.Take(0, ", exception table row ", row);
            // Trimming comes before the newline is added, and from the start of this row, so
            // earlier rows are left alone.
            TrimLine(out, start);
            out += '\n';
        }
    }

    // javap writes the line numbers before the local variables, whichever the class
    // file stores first (javac stores them so, other compilers the other way round).
    for (const bool locals : {false, true}) {
        // Each entry describes one stored table by its kind and its range of rows in m_lineNumbers
        // or m_localVariables. A method may have several tables of a kind; each gets its own
        // heading, in stored order. With lines false, both passes skip everything.
        for (const auto& table : code.m_tables) {
            if (!lines || table.bLocals != locals)
                continue;
            if (!locals) {
                line(kCodeIndent, "LineNumberTable:");
                for (std::size_t row = table.first; row < table.first + table.count; ++row) {
                    out.append(kRowIndent, ' ');
                    out += "line ";
                    AppendDecimal(out, code.m_lineNumbers[row].line);
                    out += ": ";
                    AppendDecimal(out, code.m_lineNumbers[row].startPc);
                    out += '\n';
                }
            } else {
                line(kCodeIndent, "LocalVariableTable:");
                line(kRowIndent, "Start  Length  Slot  Name   Signature");
                for (std::size_t row = table.first; row < table.first + table.count; ++row) {
                    const std::size_t start = out.size();
                    out.append(kRowIndent, ' ');
                    AppendLocalVariableRow(out, code.m_localVariables[row], pool, dangling.Reason());
                    // row is an index into m_localVariables as a whole, so with two tables of 3
                    // rows the second one's first row is reported as row 3.
                    dangling.Take(0, ", local variable row ", row);
                    TrimLine(out, start);
                    out += '\n';
                }
            }
        }
    }

    for (const auto& problem : code.m_problems) {
        out.append(kCodeIndent, ' ');
        out += "error at file offset ";
        AppendDecimal(out, problem.offset);
        out += ": ";
        out += problem.reason;
        out += '\n';
    }
    // Dangling references do not count here: the code was decoded to its end even if an operand
    // names no usable entry.
    return instructionsClean && code.m_problems.empty();
}

// The Code attribute of member, decoded; false when it has none.
bool DecodeMemberCode(CCodeAttribute& code, const CJavaClass& javaClass, const CAttributeIndex& index,
                      std::size_t member)
{
    const SAttribute* attribute = index.FindMemberAttribute(member, "Code");
    if (!attribute)
        return false;
    // Whatever is wrong inside the attribute is left in code.m_problems, which the callers write
    // out. A result of true says that the attribute exists, not that it is well formed.
    code.Decode(std::span(javaClass.m_image).subspan(attribute->offset, attribute->length), attribute->offset,
                index.Pool());
    return true;
}

} // namespace

void AppendHandlerRow(std::string& out, const CCodeAttribute& code, std::size_t row, const CPoolText& pool,
                      std::string* pDangling)
{
    const CCodeAttribute::SHandler& handler = code.m_handlers[row];
    out += ' ';
    AppendDecimal(out, handler.startPc, 5);
    out += ' ';
    AppendDecimal(out, handler.endPc, 5);
    out += ' ';
    AppendDecimal(out, handler.handlerPc, 5);
    out += "   ";
    // In the class-file format 0 stands for a handler that catches everything, as finally blocks
    // use it. It is no pool index, so it must not reach the lookup below.
    if (handler.catchType == 0) {
        out += "any";
    } else {
        out += "Class ";
        pool.CheckKind(handler.catchType, CPoolText::Kinds({CConstantPool::tagClass}), "a catch type needs a Class",
                       pDangling);
        pool.AppendValue(out, handler.catchType, pDangling);
    }
}

void AppendLocalVariableRow(std::string& out, const CCodeAttribute::SLocalVariable& local, const CPoolText& pool,
                            std::string* pDangling)
{
    // The widths follow the heading "Start  Length  Slot  Name   Signature": 5 for the start, a
    // blank and 7 end below "Length" at column 13, a blank and 5 end below "Slot" at 19, and a
    // blank and the name's 5 end at 25. Three blanks later the signature starts at 28.
    AppendDecimal(out, local.startPc, 5);
    out += ' ';
    AppendDecimal(out, local.length, 7);
    out += ' ';
    AppendDecimal(out, local.slot, 5);
    out += ' ';
    constexpr std::uint32_t kUtf8 = CPoolText::Kinds({CConstantPool::tagUtf8});
    pool.CheckKind(local.nameIndex, kUtf8, "a local variable's name needs a Utf8", pDangling);
    pool.CheckKind(local.descriptorIndex, kUtf8, "a local variable's type needs a Utf8", pDangling);
    // The name goes into a string of its own first, because its padding comes before it and
    // depends on its length: "this" gets one extra blank, while a name of five or more characters
    // gets none and pushes the signature to the right.
    std::string name;
    pool.AppendValue(name, local.nameIndex, pDangling);
    const std::size_t characters = Characters(name);
    if (characters < 5)
        out.append(5 - characters, ' ');
    out += name;
    out += "   ";
    pool.AppendValue(out, local.descriptorIndex, pDangling);
}

bool AppendInstructionLines(std::string& out, std::span<const std::uint8_t> code, const CPoolText& pool,
                            std::size_t indent, std::string* pFault, std::vector<SProblem>* pDangling,
                            std::size_t member, std::size_t codeOffset)
{
    // pDangling may be null; the list then collects nothing.
    CDanglingList dangling(pDangling, member, codeOffset);
    return AppendInstructions(out, code, pool, indent, pFault, dangling);
}

std::string CodeProblem(std::size_t member, const std::string& where, const std::string& why)
{
    return "the code of method " + std::to_string(member) + where + ": " + why;
}

bool AppendMemberCode(std::string& out, const CJavaClass& javaClass, const CAttributeIndex& index,
                      const CPoolText& pool, std::size_t member, bool lines, bool* pClean,
                      std::vector<SProblem>* pDangling)
{
    CCodeAttribute code;
    if (!DecodeMemberCode(code, javaClass, index, member))
        return false;
    // Has to follow the decoding, which sets m_codeOffset.
    CDanglingList dangling(pDangling, member, code.m_codeOffset);
    const bool clean = AppendCode(out, code, pool, lines, dangling);
    // Left as it was when the method has no Code attribute, since that case returns earlier.
    if (pClean)
        *pClean = clean;
    return true;
}


bool MemberCodeParts(SCodeParts& parts, const CJavaClass& javaClass, const CAttributeIndex& index,
                     const CPoolText& pool, std::size_t member, bool lines)
{
    CCodeAttribute code;
    if (!DecodeMemberCode(code, javaClass, index, member))
        return false;
    const std::string owner = "method " + std::to_string(member);
    // Cleared after the attribute is found, so that a method without code leaves the caller's
    // parts untouched, and anything from an earlier method is gone.
    parts = SCodeParts();
    parts.maxStack = code.m_maxStack;
    parts.maxLocals = code.m_maxLocals;

    CDanglingList dangling(&parts.dangling, member, code.m_codeOffset);
    CInstructionReader reader(code.m_code);
    SInstruction insn;
    while (reader.Next(insn)) {
        std::string& line = parts.instructions.emplace_back();
        AppendInstruction(line, insn, reader, pool, 0, dangling.Reason());
        dangling.Take(insn.pc, " at byte ", insn.pc);
        // The pc is padded to 4 columns, and these blanks go after the comment has been placed.
        // With pc 4 three blanks are removed, and a comment placed at column 40 ends up at 37.
        // Just the front of the string is cut, so a switch's case lines keep their indent.
        line.erase(0, line.find_first_not_of(' '));
    }
    if (reader.Faulted()) {
        // The instructions before the fault stay in parts; the fault is told apart from them here,
        // not as a further line as in the text form.
        std::string reason = "the code of " + owner + " at ";
        AppendCodeFault(reason, reader);
        parts.problems.emplace_back(code.m_codeOffset + reader.FaultPc(), std::move(reason));
    }
    for (std::size_t row = 0; row < code.m_handlers.size(); ++row) {
        std::string& text = parts.exceptionTable.emplace_back();
        AppendHandlerRow(text, code, row, pool, dangling.Reason());
        dangling.Take(0, ", exception table row ", row);
        TrimLine(text, 0);
        text.erase(0, text.find_first_not_of(' '));
    }
    if (lines) {
        // The rows of all line number tables go into one list, without the division into tables
        // that the text form shows.
        for (const auto& number : code.m_lineNumbers)
            parts.lineNumbers.emplace_back(number.startPc, number.line);
        for (std::size_t row = 0; row < code.m_localVariables.size(); ++row) {
            std::string& text = parts.localVariables.emplace_back();
            AppendLocalVariableRow(text, code.m_localVariables[row], pool, dangling.Reason());
            dangling.Take(0, ", local variable row ", row);
            TrimLine(text, 0);
            text.erase(0, text.find_first_not_of(' '));
        }
    }
    // These carry image offsets already, unlike the reader's fault above, to which the code's
    // offset had to be added.
    for (const auto& problem : code.m_problems)
        parts.problems.emplace_back(problem.offset, "the Code attribute of " + owner + ": " + problem.reason);
    return true;
}
