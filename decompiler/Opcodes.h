/*
 * Sorts JVM opcodes into conditional jumps, gotos and returns, and reduces the several load, store
 * and iinc encodings of a local to one kind, slot and pair of flags.
 */
#pragma once

#include "InstructionReader.h"

#include <cstdint>

// The kinds of instruction the structuring tells apart.
inline bool IsConditionalJump(std::uint8_t op)
{
    return (op >= 153 && op <= 166) || op == 198 || op == 199;
}
inline bool IsGoto(std::uint8_t op)
{
    return op == 167 || op == 200;
}
inline bool IsReturn(std::uint8_t op)
{
    return op >= 172 && op <= 177;
}

// A load, store or iinc of a local, whatever form the instruction takes.
struct SLocalAccess {
    char kind = 'I';
    int slot = -1;
    bool store = false;
    bool increment = false;
};

inline bool LocalAccess(const SInstruction& in, SLocalAccess& out)
{
    const std::uint8_t op = in.opcode;
    // Reset first, so a reused struct keeps no flags from an earlier instruction; iinc also relies
    // on the default kind I.
    out = SLocalAccess();
    if (op >= 21 && op <= 25) {
        out.kind = "IJFDA"[op - 21];
        out.slot = static_cast<int>(in.operand);
    } else if (op >= 26 && op <= 45) {
        // Each kind has four consecutive opcodes, one per slot: 28 gives 2 / 4 = 0, so I, and 2 %
        // 4 = slot 2.
        out.kind = "IJFDA"[(op - 26) / 4];
        out.slot = (op - 26) % 4;
    } else if (op >= 54 && op <= 58) {
        out.kind = "IJFDA"[op - 54];
        out.slot = static_cast<int>(in.operand);
        out.store = true;
    } else if (op >= 59 && op <= 78) {
        out.kind = "IJFDA"[(op - 59) / 4];
        out.slot = (op - 59) % 4;
        out.store = true;
    } else if (op == 132) {
        out.slot = static_cast<int>(in.operand);
        out.increment = true;
    } else {
        return false;
    }
    return true;
}
