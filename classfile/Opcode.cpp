/*
 * Answers lookups about JVM bytecode from constant data: what a byte value means as an opcode,
 * what it is called after a wide prefix, and which element type a newarray operand selects. The
 * three functions keep no state and do not call one another, so they can be used in any order. A
 * value with no entry is an ordinary result, not an error: the caller gets the unknown kind or an
 * empty name and has to test for it. What they return refers to constants that last as long as the
 * program, so a caller may keep it without copying.
 */
#include "Opcode.h"

#include <array>

namespace {

using enum OperandKind;

// Opcodes 0x00 to 0xc9 in order; everything above is unassigned or reserved.
constexpr SOpcode kOpcodes[] = {
    {"nop", none}, {"aconst_null", none}, {"iconst_m1", none}, {"iconst_0", none}, // 0x00
    {"iconst_1", none}, {"iconst_2", none}, {"iconst_3", none}, {"iconst_4", none}, // 0x04
    {"iconst_5", none}, {"lconst_0", none}, {"lconst_1", none}, {"fconst_0", none}, // 0x08
    {"fconst_1", none}, {"fconst_2", none}, {"dconst_0", none}, {"dconst_1", none}, // 0x0c
    {"bipush", byteValue}, {"sipush", shortValue}, {"ldc", pool1}, {"ldc_w", pool2}, // 0x10
    {"ldc2_w", pool2}, {"iload", local}, {"lload", local}, {"fload", local}, // 0x14
    {"dload", local}, {"aload", local}, {"iload_0", none}, {"iload_1", none}, // 0x18
    {"iload_2", none}, {"iload_3", none}, {"lload_0", none}, {"lload_1", none}, // 0x1c
    {"lload_2", none}, {"lload_3", none}, {"fload_0", none}, {"fload_1", none}, // 0x20
    {"fload_2", none}, {"fload_3", none}, {"dload_0", none}, {"dload_1", none}, // 0x24
    {"dload_2", none}, {"dload_3", none}, {"aload_0", none}, {"aload_1", none}, // 0x28
    {"aload_2", none}, {"aload_3", none}, {"iaload", none}, {"laload", none}, // 0x2c
    {"faload", none}, {"daload", none}, {"aaload", none}, {"baload", none}, // 0x30
    {"caload", none}, {"saload", none}, {"istore", local}, {"lstore", local}, // 0x34
    {"fstore", local}, {"dstore", local}, {"astore", local}, {"istore_0", none}, // 0x38
    {"istore_1", none}, {"istore_2", none}, {"istore_3", none}, {"lstore_0", none}, // 0x3c
    {"lstore_1", none}, {"lstore_2", none}, {"lstore_3", none}, {"fstore_0", none}, // 0x40
    {"fstore_1", none}, {"fstore_2", none}, {"fstore_3", none}, {"dstore_0", none}, // 0x44
    {"dstore_1", none}, {"dstore_2", none}, {"dstore_3", none}, {"astore_0", none}, // 0x48
    {"astore_1", none}, {"astore_2", none}, {"astore_3", none}, {"iastore", none}, // 0x4c
    {"lastore", none}, {"fastore", none}, {"dastore", none}, {"aastore", none}, // 0x50
    {"bastore", none}, {"castore", none}, {"sastore", none}, {"pop", none}, // 0x54
    {"pop2", none}, {"dup", none}, {"dup_x1", none}, {"dup_x2", none}, // 0x58
    {"dup2", none}, {"dup2_x1", none}, {"dup2_x2", none}, {"swap", none}, // 0x5c
    {"iadd", none}, {"ladd", none}, {"fadd", none}, {"dadd", none}, // 0x60
    {"isub", none}, {"lsub", none}, {"fsub", none}, {"dsub", none}, // 0x64
    {"imul", none}, {"lmul", none}, {"fmul", none}, {"dmul", none}, // 0x68
    {"idiv", none}, {"ldiv", none}, {"fdiv", none}, {"ddiv", none}, // 0x6c
    {"irem", none}, {"lrem", none}, {"frem", none}, {"drem", none}, // 0x70
    {"ineg", none}, {"lneg", none}, {"fneg", none}, {"dneg", none}, // 0x74
    {"ishl", none}, {"lshl", none}, {"ishr", none}, {"lshr", none}, // 0x78
    {"iushr", none}, {"lushr", none}, {"iand", none}, {"land", none}, // 0x7c
    {"ior", none}, {"lor", none}, {"ixor", none}, {"lxor", none}, // 0x80
    {"iinc", localIncrement}, {"i2l", none}, {"i2f", none}, {"i2d", none}, // 0x84
    {"l2i", none}, {"l2f", none}, {"l2d", none}, {"f2i", none}, // 0x88
    {"f2l", none}, {"f2d", none}, {"d2i", none}, {"d2l", none}, // 0x8c
    {"d2f", none}, {"i2b", none}, {"i2c", none}, {"i2s", none}, // 0x90
    {"lcmp", none}, {"fcmpl", none}, {"fcmpg", none}, {"dcmpl", none}, // 0x94
    {"dcmpg", none}, {"ifeq", branch2}, {"ifne", branch2}, {"iflt", branch2}, // 0x98
    {"ifge", branch2}, {"ifgt", branch2}, {"ifle", branch2}, {"if_icmpeq", branch2}, // 0x9c
    {"if_icmpne", branch2}, {"if_icmplt", branch2}, {"if_icmpge", branch2}, {"if_icmpgt", branch2}, // 0xa0
    {"if_icmple", branch2}, {"if_acmpeq", branch2}, {"if_acmpne", branch2}, {"goto", branch2}, // 0xa4
    {"jsr", branch2}, {"ret", local}, {"tableswitch", tableSwitch}, {"lookupswitch", lookupSwitch}, // 0xa8
    {"ireturn", none}, {"lreturn", none}, {"freturn", none}, {"dreturn", none}, // 0xac
    {"areturn", none}, {"return", none}, {"getstatic", pool2}, {"putstatic", pool2}, // 0xb0
    {"getfield", pool2}, {"putfield", pool2}, {"invokevirtual", pool2}, {"invokespecial", pool2}, // 0xb4
    {"invokestatic", pool2}, {"invokeinterface", poolCount}, {"invokedynamic", poolZero}, {"new", pool2}, // 0xb8
    {"newarray", arrayType}, {"anewarray", pool2}, {"arraylength", none}, {"athrow", none}, // 0xbc
    {"checkcast", pool2}, {"instanceof", pool2}, {"monitorenter", none}, {"monitorexit", none}, // 0xc0
    {"wide", wide}, {"multianewarray", poolDims}, {"ifnull", branch2}, {"ifnonnull", branch2}, // 0xc4
    {"goto_w", branch4}, {"jsr_w", branch4}, // 0xc8
};

// Relies on the defaults in SOpcode: an empty name and the kind unknown. It is a named constant,
// not a temporary, because OpcodeOf returns a reference to it.
constexpr SOpcode kUnknown{};

} // namespace

// The opcode itself is the index into the table, so an entry's position is its meaning: inserting
// or dropping one would shift the mnemonic and operand length of every later opcode.
const SOpcode& OpcodeOf(std::uint8_t opcode)
{
    // The table has 202 entries, so 0xc9 (201) finds jsr_w, the last one, and 0xca (202) already
    // falls through to kUnknown. The bound comes from the table's size and follows it if entries
    // are appended.
    return opcode < std::size(kOpcodes) ? kOpcodes[opcode] : kUnknown;
}

// The cases are exactly the opcodes whose kind in the table is local or localIncrement; the two
// lists have to stay in step. A short form such as iload_0 (0x1a) has its local index built into
// the opcode, so there is no operand to widen and the name is empty.
std::string_view WideName(std::uint8_t opcode)
{
    switch (opcode) {
    case 0x15: return "iload_w";
    case 0x16: return "lload_w";
    case 0x17: return "fload_w";
    case 0x18: return "dload_w";
    case 0x19: return "aload_w";
    case 0x36: return "istore_w";
    case 0x37: return "lstore_w";
    case 0x38: return "fstore_w";
    case 0x39: return "dstore_w";
    case 0x3a: return "astore_w";
    // The one case with two operands to widen: both the local index and the increment grow, where
    // the others have just an index.
    case 0x84: return "iinc_w";
    case 0xa9: return "ret_w";
    // Also taken for wide itself (0xc4), so a wide prefix that follows another gets no name.
    default: return {};
    }
}

std::string_view ArrayTypeName(std::uint8_t atype)
{
    // In the order of the atype values, which start at 4; the order must not change.
    static constexpr std::array<std::string_view, 8> kNames = {
        "boolean", "char", "float", "double", "byte", "short", "int", "long",
    };
    // The range is tested before the subtraction, since an atype of 3 would give index -1. For
    // example 10 becomes index 6, "int", and 11 becomes index 7, the last name.
    return atype >= 4 && atype <= 11 ? kNames[atype - 4] : std::string_view();
}
