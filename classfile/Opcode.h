#pragma once

#include <cstdint>
#include <string_view>

// What follows an opcode in the code array, which decides both its length and
// how its operands are written.
enum class OperandKind : std::uint8_t {
    none,
    byteValue,      // bipush: a signed byte
    shortValue,     // sipush: a signed u2
    pool1,          // ldc: a u1 pool index
    pool2,          // a u2 pool index
    poolCount,      // invokeinterface: u2 index, u1 count, u1 zero
    poolZero,       // invokedynamic: u2 index, two zero bytes
    poolDims,       // multianewarray: u2 index, u1 dimensions
    local,          // a u1 local index (a u2 after wide)
    localIncrement, // iinc: u1 local, signed byte (u2 and signed u2 after wide)
    branch2,        // a signed u2 offset from the instruction
    branch4,        // a signed u4 offset (goto_w, jsr_w)
    arrayType,      // newarray: u1 atype
    tableSwitch,
    lookupSwitch,
    wide,
    unknown,        // not an instruction: reserved or unassigned
};

struct SOpcode {
    std::string_view name;
    OperandKind kind = OperandKind::unknown;
};

// The mnemonic and operand kind of every byte value; unassigned values (and the
// reserved breakpoint, impdep1 and impdep2, which never appear in a class file) are unknown.
const SOpcode& OpcodeOf(std::uint8_t opcode);
// The mnemonic of opcode after wide (iload_w, iinc_w); empty when it cannot be widened.
std::string_view WideName(std::uint8_t opcode);
// The type name of a newarray atype (4 boolean ... 11 long); empty for any other value.
std::string_view ArrayTypeName(std::uint8_t atype);
