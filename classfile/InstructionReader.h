#pragma once

#include "ByteCursor.h"
#include "Opcode.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// One decoded instruction. Which operand fields mean something depends on the kind.
struct SInstruction {
    std::uint32_t pc = 0;        // after wide, the pc of the wide prefix
    std::uint8_t opcode = 0;     // after wide, the opcode it modifies
    OperandKind kind = OperandKind::none;
    std::string_view name;       // mnemonic, iinc_w style after wide
    std::int64_t operand = 0;    // value, pool index, local index, atype, or branch target
    std::int32_t operand2 = 0;   // iinc's increment, invokeinterface's count, dimensions
    // Switches: the default target, the key range (tableswitch) or pair count
    // (lookupswitch), and where the jump table starts in the code.
    std::int64_t defaultTarget = 0;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::uint32_t caseCount = 0;
    std::size_t tablePos = 0;
};

// Walks a method's code array one instruction at a time. Every read is bounded
// by the code, so a hostile array ends the walk with a reason, never a read
// outside it; a switch's table is checked whole before the instruction is given out.
class CInstructionReader
{
public:
    explicit CInstructionReader(std::span<const std::uint8_t> code) : m_code(code) {}

    // The next instruction into out; false at the end of the code or at a fault
    // (then out holds nothing of use).
    bool Next(SInstruction& out);

    // True when the walk stopped before the end of the code; then FaultPc() is
    // where the bad instruction starts and FaultReason() says what is wrong with it.
    bool Faulted() const { return !m_faultReason.empty(); }
    std::uint32_t FaultPc() const { return m_faultPc; }
    const std::string& FaultReason() const { return m_faultReason; }

    // Case i of a switch Next gave out (i < caseCount): its key and absolute target.
    std::int64_t CaseKey(const SInstruction& insn, std::uint32_t i) const;
    std::int64_t CaseTarget(const SInstruction& insn, std::uint32_t i) const;

private:
    bool Fault(std::uint32_t pc, std::string reason);
    std::int32_t ReadS4(std::size_t pos) const;
    // The operands of wide and of the switches, read at cur (insn's opcode read).
    bool ReadWide(CByteCursor& cur, SInstruction& insn);
    bool ReadSwitch(CByteCursor& cur, SInstruction& insn);

    std::span<const std::uint8_t> m_code;
    std::size_t m_pos = 0;
    std::uint32_t m_faultPc = 0;
    std::string m_faultReason;
};
