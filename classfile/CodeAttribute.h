#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CConstantPool;

// The body of one Code attribute: the limits, the code array, the exception
// table and the line-number and local-variable tables inside it. It refers into
// the bytes it was decoded from.
class CCodeAttribute
{
public:
    // Code arrays longer than this are not valid, whatever the u4 length says.
    static constexpr std::uint32_t kMaxCodeLength = 65535;

    struct SHandler {
        std::uint16_t startPc = 0;
        std::uint16_t endPc = 0;
        std::uint16_t handlerPc = 0;
        std::uint16_t catchType = 0;  // pool index of a Class, 0 for any
    };
    struct SLineNumber {
        std::uint16_t startPc = 0;
        std::uint16_t line = 0;
    };
    struct SLocalVariable {
        std::uint16_t startPc = 0;
        std::uint16_t length = 0;
        std::uint16_t nameIndex = 0;
        std::uint16_t descriptorIndex = 0;
        std::uint16_t slot = 0;
    };
    // One LineNumberTable or LocalVariableTable, in the order they stand: rows
    // [first, first + count) of m_lineNumbers or m_localVariables.
    struct STable {
        bool bLocals = false;
        std::size_t first = 0;
        std::size_t count = 0;
    };

    // Decodes the info bytes of a Code attribute that start at infoOffset in the
    // image (offsets in the reasons are image offsets). Stops at the first part
    // that does not fit and keeps what came before; false then, with the reasons in m_problems.
    bool Decode(std::span<const std::uint8_t> info, std::size_t infoOffset, const CConstantPool& pool);

    std::uint16_t m_maxStack = 0;
    std::uint16_t m_maxLocals = 0;
    std::span<const std::uint8_t> m_code;
    std::size_t m_codeOffset = 0;  // where the code array starts in the image
    std::vector<SHandler> m_handlers;
    std::vector<SLineNumber> m_lineNumbers;
    std::vector<SLocalVariable> m_localVariables;
    std::vector<STable> m_tables;
    // The first StackMapTable's bytes (empty when there is none), which start at m_stackMapOffset in the image.
    std::span<const std::uint8_t> m_stackMap;
    std::size_t m_stackMapOffset = 0;

    // Why decoding stopped, e.g. "the exception table runs past the end of the Code attribute", and where.
    struct SProblem {
        std::size_t offset = 0;
        std::string reason;
    };
    std::vector<SProblem> m_problems;
};
