/*
 * Steps through a code array and decodes one instruction per call to Next. The opcode table gives
 * the operand kind, which decides how many bytes are read and how they are signed; wide and the
 * two switches have their own readers. m_pos stays on the opcode until the whole instruction has
 * been read, and only then moves on. Fault notes the reason and moves m_pos to the end, so Next
 * returns false both at the end of the code and after a fault. Switch rows are not copied: CaseKey
 * and CaseTarget read them later from the same code array.
 */
#include "InstructionReader.h"

namespace {

// Switch operands start at the next multiple of four from the start of the code.
constexpr std::size_t Aligned(std::size_t pos)
{
    // 6 becomes 9 & ~3 = 8, while 8 becomes 11 & ~3 = 8 and stays put.
    return (pos + 3) & ~static_cast<std::size_t>(3);
}

std::string Hex(std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

} // namespace

bool CInstructionReader::Fault(std::uint32_t pc, std::string reason)
{
    m_faultPc = pc;
    m_faultReason = std::move(reason);
    // Nothing after a fault can be located.
    m_pos = m_code.size();
    return false;
}

std::int32_t CInstructionReader::ReadS4(std::size_t pos) const
{
    return static_cast<std::int32_t>(CByteCursor(m_code, pos).ReadU4());
}

// A tableswitch stores no keys: case i stands for low + i, so low -1 gives key 1 for i = 2. A
// lookupswitch stores 8-byte rows with the key first. i must be below caseCount, because only
// those rows were checked against the code.
std::int64_t CInstructionReader::CaseKey(const SInstruction& insn, std::uint32_t i) const
{
    if (insn.kind == OperandKind::tableSwitch)
        return static_cast<std::int64_t>(insn.low) + i;
    return ReadS4(insn.tablePos + 8 * static_cast<std::size_t>(i));
}

std::int64_t CInstructionReader::CaseTarget(const SInstruction& insn, std::uint32_t i) const
{
    // Table rows are a bare 4-byte offset; lookup rows have the key before it, hence the + 4.
    const std::size_t pos = insn.kind == OperandKind::tableSwitch ? insn.tablePos + 4 * static_cast<std::size_t>(i)
                                                                   : insn.tablePos + 8 * static_cast<std::size_t>(i) + 4;
    // Offsets count from the switch opcode, not from the table. The 64-bit sum cannot overflow,
    // but it may lie outside the code.
    return static_cast<std::int64_t>(insn.pc) + ReadS4(pos);
}

bool CInstructionReader::ReadWide(CByteCursor& cur, SInstruction& insn)
{
    const std::uint32_t pc = insn.pc;
    const std::uint8_t modified = cur.ReadU1();
    if (!cur.Ok())
        return Fault(pc, "the code ends after wide");
    // An empty name means that this opcode has no wide form.
    insn.name = WideName(modified);
    if (insn.name.empty())
        return Fault(pc, "wide cannot modify " +
                             (OpcodeOf(modified).kind == OperandKind::unknown ? "the unknown opcode " + Hex(modified)
                                                                              : std::string(OpcodeOf(modified).name)));
    // The record now describes the modified instruction, while its pc remains that of the wide
    // prefix.
    insn.opcode = modified;
    insn.kind = OpcodeOf(modified).kind;
    insn.operand = cur.ReadU2();
    if (insn.kind == OperandKind::localIncrement)
        insn.operand2 = static_cast<std::int16_t>(cur.ReadU2());
    return true;
}

bool CInstructionReader::ReadSwitch(CByteCursor& cur, SInstruction& insn)
{
    const std::uint32_t pc = insn.pc;
    const bool table = insn.kind == OperandKind::tableSwitch;
    // m_pos is still the opcode's position, so the operands begin at m_pos + 1. An opcode at 5 has
    // 2 bytes of padding (6 to 8), one at 3 has none.
    if (!cur.Skip(Aligned(m_pos + 1) - (m_pos + 1)))
        return Fault(pc, "the code ends inside the padding of " + std::string(insn.name));
    insn.defaultTarget = static_cast<std::int64_t>(pc) + static_cast<std::int32_t>(cur.ReadU4());
    std::uint64_t entries = 0;
    if (table) {
        insn.low = static_cast<std::int32_t>(cur.ReadU4());
        insn.high = static_cast<std::int32_t>(cur.ReadU4());
        if (cur.Ok() && insn.low > insn.high)
            return Fault(pc, "tableswitch has low " + std::to_string(insn.low) + " above high " +
                                 std::to_string(insn.high));
        // Both ends count, so low 3 and high 5 give 3 entries. The arithmetic is 64-bit because
        // the full int range gives 2^32 entries, more than 32 bits hold.
        entries = static_cast<std::uint64_t>(static_cast<std::int64_t>(insn.high) - insn.low + 1);
    } else {
        const auto pairs = static_cast<std::int32_t>(cur.ReadU4());
        if (cur.Ok() && pairs < 0)
            return Fault(pc, "lookupswitch has the negative pair count " + std::to_string(pairs));
        entries = static_cast<std::uint64_t>(pairs);
    }
    // Comes before entries is used, since a header that was cut short gives no usable count.
    if (!cur.Ok())
        return Fault(pc, "the code ends inside the header of " + std::string(insn.name));
    insn.tablePos = cur.Pos();
    // This one check covers every row that CaseKey and CaseTarget read later, and it leaves the
    // cursor just past the switch for Next.
    if (!cur.Skip(entries * (table ? 4 : 8)))
        return Fault(pc, "the " + std::to_string(entries) + (table ? " jump offsets" : " match pairs") + " of " +
                             std::string(insn.name) + " run past the end of the code");
    insn.caseCount = static_cast<std::uint32_t>(entries);
    return true;
}

bool CInstructionReader::Next(SInstruction& out)
{
    if (m_pos >= m_code.size())
        return false;
    const auto pc = static_cast<std::uint32_t>(m_pos);
    CByteCursor cur(m_code, m_pos);
    // Filled in place: this runs for every instruction of every method.
    SInstruction& insn = out;
    // Clears what an earlier instruction left in a reused object, such as caseCount or operand2.
    insn = SInstruction();
    insn.pc = pc;
    insn.opcode = cur.ReadU1();
    const SOpcode* op = &OpcodeOf(insn.opcode);
    insn.kind = op->kind;
    insn.name = op->name;

    if (insn.kind == OperandKind::unknown)
        return Fault(pc, "unknown opcode " + Hex(insn.opcode));

    // ReadWide replaces insn.kind, so its operands must not go through the switch below as well:
    // they would be read twice.
    if (insn.kind == OperandKind::wide) {
        if (!ReadWide(cur, insn))
            return false;
    } else {
        switch (insn.kind) {
        case OperandKind::none:
            break;
        case OperandKind::byteValue:
            // The byte is signed: 0xff becomes -1.
            insn.operand = static_cast<std::int8_t>(cur.ReadU1());
            break;
        case OperandKind::shortValue:
            insn.operand = static_cast<std::int16_t>(cur.ReadU2());
            break;
        case OperandKind::pool1:
        case OperandKind::local:
            insn.operand = cur.ReadU1();
            break;
        case OperandKind::arrayType:
            insn.operand = cur.ReadU1();
            // Ok() is asked first so that a missing byte is reported as cut-off code below, not as
            // an unknown type.
            if (cur.Ok() && ArrayTypeName(static_cast<std::uint8_t>(insn.operand)).empty())
                return Fault(pc, "newarray has the unknown type " + std::to_string(insn.operand));
            break;
        case OperandKind::pool2:
            insn.operand = cur.ReadU2();
            break;
        case OperandKind::poolCount:
        case OperandKind::poolZero:
            insn.operand = cur.ReadU2();
            insn.operand2 = cur.ReadU1();
            // The last operand byte is stepped over without being kept, which makes the
            // instruction five bytes long.
            cur.Skip(1);
            break;
        case OperandKind::poolDims:
            insn.operand = cur.ReadU2();
            insn.operand2 = cur.ReadU1();
            break;
        case OperandKind::localIncrement:
            insn.operand = cur.ReadU1();
            insn.operand2 = static_cast<std::int8_t>(cur.ReadU1());
            break;
        case OperandKind::branch2:
            // The offset is signed and counts from the opcode: at pc 20, the bytes ff f6 (-10)
            // lead to 10. The target is not checked against the code here.
            insn.operand = static_cast<std::int64_t>(pc) + static_cast<std::int16_t>(cur.ReadU2());
            break;
        case OperandKind::branch4:
            insn.operand = static_cast<std::int64_t>(pc) + static_cast<std::int32_t>(cur.ReadU4());
            break;
        case OperandKind::tableSwitch:
        case OperandKind::lookupSwitch:
            if (!ReadSwitch(cur, insn))
                return false;
            break;
        case OperandKind::wide:
        case OperandKind::unknown:
            break;
        }
    }
    // The operand reads above are checked together here, so their values count only once this has
    // passed.
    if (!cur.Ok())
        return Fault(pc, "the code ends inside the operands of " + std::string(insn.name));
    m_pos = cur.Pos();
    return true;
}
