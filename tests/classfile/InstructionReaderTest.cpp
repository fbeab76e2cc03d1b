/*
 * Runs CInstructionReader over short byte sequences and compares what it reads with an expected
 * line of text. Walk turns the whole run into one string, instruction by instruction, and appends
 * the fault if the reader stopped on one. Each row therefore checks positions, names, operands and
 * the stopping point in a single comparison. The rows cover the operand layouts first and then the
 * ways in which code can be cut short or invalid.
 */
#include "InstructionReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SCase {
    const char* name;
    std::vector<std::uint8_t> code;
    const char* walk;    // each instruction as "pc:name operand operand2", then "!pc reason" for a fault
};

void PrintTo(const SCase& row, std::ostream* out)
{
    *out << row.name;
}

std::string Walk(const std::vector<std::uint8_t>& code)
{
    CInstructionReader reader(code);
    std::string text;
    SInstruction insn;
    // Next returns false both at the end of the code and on a fault, so the loop alone cannot tell
    // them apart; Faulted does that below.
    while (reader.Next(insn)) {
        text += std::to_string(insn.pc) + ":" + std::string(insn.name);
        switch (insn.kind) {
        case OperandKind::none:
            break;
        case OperandKind::tableSwitch:
        case OperandKind::lookupSwitch:
            // Targets are positions in the code, not the stored offsets. The lookupswitch at 3
            // stores default 9 and offset 5 and prints 12 and 8.
            text += " default " + std::to_string(insn.defaultTarget);
            // For a tableswitch the keys count up from the low bound: low -1 and high 0 give -1
            // and 0. A count of 2^32 would not fit this 32-bit index, but the reader reports such
            // a table as a fault before it gets here.
            for (std::uint32_t i = 0; i < insn.caseCount; ++i)
                text += " " + std::to_string(reader.CaseKey(insn, i)) + "=" + std::to_string(reader.CaseTarget(insn, i));
            break;
        case OperandKind::localIncrement:
        case OperandKind::poolCount:
        case OperandKind::poolZero:
        case OperandKind::poolDims:
            // Prints the second operand too, so that the count of invokeinterface, the zero of
            // invokedynamic, the dimensions of multianewarray and the signed step of iinc are
            // checked: the bytes 02 fe print as "2 -2".
            text += " " + std::to_string(insn.operand) + " " + std::to_string(insn.operand2);
            break;
        default:
            // Signed operands print as signed, so bipush ff gives -1. Branches print the target:
            // goto at 1 with offset -1 gives 0, and goto_w at 4 with offset 65536 gives 65540.
            text += " " + std::to_string(insn.operand);
        }
        text += "; ";
    }
    // The fault position is the start of the failing instruction, not the byte where the code ran
    // out. A sipush at 1 that is cut at 3 is reported as "!1", after the instructions already
    // read.
    if (reader.Faulted())
        text += "!" + std::to_string(reader.FaultPc()) + " " + reader.FaultReason();
    return text;
}

class InstructionReaderTest : public testing::TestWithParam<SCase>
{
};

TEST_P(InstructionReaderTest, Walks)
{
    EXPECT_EQ(Walk(GetParam().code), GetParam().walk);
}

// Switch operands are aligned to the start of the code; each row puts the switch
// at a different offset so every padding length is taken.
INSTANTIATE_TEST_SUITE_P(
    Code, InstructionReaderTest,
    testing::Values(
        SCase{"empty", {}, ""},
        SCase{"operands", {0x10, 0xff, 0x11, 0x80, 0x00, 0x12, 0x07, 0x15, 0x09, 0x84, 0x02, 0xfe},
              "0:bipush -1; 2:sipush -32768; 5:ldc 7; 7:iload 9; 9:iinc 2 -2; "},
        SCase{"branches", {0x00, 0xa7, 0xff, 0xff, 0xc8, 0x00, 0x01, 0x00, 0x00},
              "0:nop; 1:goto 0; 4:goto_w 65540; "},
        SCase{"pool forms", {0xb9, 0x00, 0x1f, 0x02, 0x00, 0xba, 0x00, 0x16, 0x00, 0x00, 0xc5, 0x00, 0x05, 0x03, 0xbc, 0x0a},
              "0:invokeinterface 31 2; 5:invokedynamic 22 0; 10:multianewarray 5 3; 14:newarray 10; "},
        SCase{"wide", {0xc4, 0x15, 0x01, 0x00, 0xc4, 0x84, 0x01, 0x00, 0xfc, 0x00, 0xc4, 0xa9, 0x00, 0x02},
              "0:iload_w 256; 4:iinc_w 256 -1024; 10:ret_w 2; "},
        SCase{"tableswitch", {0xaa, 0, 0, 0, 0, 0, 0, 20, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 18},
              "0:tableswitch default 20 -1=16 0=18; "},
        SCase{"lookupswitch", {0x00, 0x00, 0x00, 0xab, 0, 0, 0, 9, 0, 0, 0, 1, 0xff, 0xff, 0xfc, 0x18, 0, 0, 0, 5},
              "0:nop; 1:nop; 2:nop; 3:lookupswitch default 12 -1000=8; "},
        SCase{"empty lookupswitch", {0x00, 0xab, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0}, "0:nop; 1:lookupswitch default 8; "},
        SCase{"unknown opcode", {0x00, 0xcb, 0x00}, "0:nop; !1 unknown opcode 0xcb"},
        SCase{"reserved opcode", {0xfe}, "!0 unknown opcode 0xfe"},
        SCase{"operand past the end", {0x00, 0x11, 0x01}, "0:nop; !1 the code ends inside the operands of sipush"},
        SCase{"invokeinterface cut", {0xb9, 0x00, 0x01, 0x01}, "!0 the code ends inside the operands of invokeinterface"},
        SCase{"wide at the end", {0xc4}, "!0 the code ends after wide"},
        SCase{"wide of iadd", {0xc4, 0x60}, "!0 wide cannot modify iadd"},
        SCase{"wide of an unknown opcode", {0xc4, 0xee}, "!0 wide cannot modify the unknown opcode 0xee"},
        SCase{"wide iinc cut", {0xc4, 0x84, 0x00, 0x01, 0x00}, "!0 the code ends inside the operands of iinc_w"},
        SCase{"newarray of no type", {0xbc, 0x03}, "!0 newarray has the unknown type 3"},
        SCase{"padding past the end", {0x00, 0xaa, 0x00}, "0:nop; !1 the code ends inside the padding of tableswitch"},
        SCase{"switch header cut", {0xab, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "!0 the code ends inside the header of lookupswitch"},
        SCase{"low above high", {0xaa, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1},
              "!0 tableswitch has low 2 above high 1"},
        SCase{"negative pair count", {0xab, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff},
              "!0 lookupswitch has the negative pair count -1"},
        // The widest range there is: 2^32 offsets could never fit, and are not read.
        SCase{"table past the end", {0xaa, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0x7f, 0xff, 0xff, 0xff},
              "!0 the 4294967296 jump offsets of tableswitch run past the end of the code"},
        SCase{"pairs past the end", {0xab, 0, 0, 0, 0, 0, 0, 0, 0x7f, 0xff, 0xff, 0xff, 0, 0, 0, 0},
              "!0 the 2147483647 match pairs of lookupswitch run past the end of the code"}),
    [](const testing::TestParamInfo<SCase>& info) {
        // The row names contain spaces, which GoogleTest does not allow in a test name, so "wide
        // of iadd" becomes "wide_of_iadd".
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
