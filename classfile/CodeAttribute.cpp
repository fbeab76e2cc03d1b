/*
 * Decodes the body of one Code attribute in a single forward pass, in stored order: limits, code
 * array, exception rows, then nested attributes. One cursor carries the position through all of
 * it, so each part can be found only after the one before has been read. A part that does not fit
 * ends the pass and leaves the earlier members filled. A line or variable table with a wrong
 * length is only noted and skipped. Code and stack map stay views into the caller's bytes, while
 * table rows are copied out.
 */
#include "CodeAttribute.h"

#include "ByteCursor.h"
#include "ConstantPool.h"

#include <string_view>

bool CCodeAttribute::Decode(std::span<const std::uint8_t> info, std::size_t infoOffset, const CConstantPool& pool)
{
    *this = CCodeAttribute();
    CByteCursor cur(info);
    // Returns false so that a fatal case can record its reason and leave in one statement; the
    // row-count check below ignores the result and goes on.
    auto stop = [&](std::size_t pos, std::string reason) {
        m_problems.push_back({infoOffset + pos, std::move(reason)});
        return false;
    };

    m_maxStack = cur.ReadU2();
    m_maxLocals = cur.ReadU2();
    const std::uint32_t codeLength = cur.ReadU4();
    if (!cur.Ok())
        return stop(cur.FailPos(), "the Code attribute ends inside its header");
    // Offset 4 is the length field itself, after the two u2 limits.
    if (codeLength > kMaxCodeLength)
        return stop(4, "the code length " + std::to_string(codeLength) + " is above " + std::to_string(kMaxCodeLength));
    m_codeOffset = infoOffset + cur.Pos();
    m_code = cur.ReadBytes(codeLength);
    if (!cur.Ok())
        return stop(4, "the code length " + std::to_string(codeLength) + " runs past the end of the Code attribute");

    const std::uint16_t handlerCount = cur.ReadU2();
    if (!cur.Ok())
        return stop(cur.FailPos(), "the Code attribute ends before the exception table");
    // Checked before the resize, at four u2 fields a row; Pos() - 2 points back at the count.
    if (!cur.Fits(cur.Pos(), 8ull * handlerCount))
        return stop(cur.Pos() - 2, "the " + std::to_string(handlerCount) +
                                       " exception table rows run past the end of the Code attribute");
    m_handlers.resize(handlerCount);
    // A braced list is evaluated left to right, so the reads follow the field order.
    for (auto& handler : m_handlers)
        handler = {cur.ReadU2(), cur.ReadU2(), cur.ReadU2(), cur.ReadU2()};

    const std::uint16_t attributeCount = cur.ReadU2();
    if (!cur.Ok())
        return stop(cur.FailPos(), "the Code attribute ends before its attribute count");
    for (std::size_t i = 0; i < attributeCount; ++i) {
        const std::size_t start = cur.Pos();
        const std::uint16_t nameIndex = cur.ReadU2();
        const std::uint32_t length = cur.ReadU4();
        const auto body = cur.ReadBytes(length);
        if (!cur.Ok())
            return stop(start, "attribute " + std::to_string(i) + " of the Code attribute runs past its end");
        std::string_view name;
        if (!pool.Utf8(nameIndex, name))
            continue;
        if (name == "StackMapTable" && m_stackMap.empty()) {
            m_stackMap = body;
            // The 6 bytes are the u2 name index and the u4 length.
            m_stackMapOffset = infoOffset + start + 6;
            continue;
        }
        const bool lines = name == "LineNumberTable";
        if (!lines && name != "LocalVariableTable")
            continue;
        // A table's row count must agree with its length, or its rows cannot be trusted.
        CByteCursor table(body);
        const std::uint16_t rows = table.ReadU2();
        const std::size_t rowSize = lines ? 4 : 10;
        // Three line rows need 2 + 4 * 3 = 14 bytes, three variable rows 2 + 10 * 3 = 32.
        if (!table.Ok() || length != 2 + rowSize * rows) {
            stop(start, std::string(name) + " of length " + std::to_string(length) + " does not hold " +
                            std::to_string(rows) + " rows");
            continue;
        }
        if (lines) {
            // Tables of one kind share a vector: after a table of 3 rows, the next starts at first
            // = 3.
            m_tables.push_back({false, m_lineNumbers.size(), rows});
            for (std::size_t r = 0; r < rows; ++r)
                m_lineNumbers.push_back({table.ReadU2(), table.ReadU2()});
        } else {
            m_tables.push_back({true, m_localVariables.size(), rows});
            for (std::size_t r = 0; r < rows; ++r)
                m_localVariables.push_back({table.ReadU2(), table.ReadU2(), table.ReadU2(), table.ReadU2(), table.ReadU2()});
        }
    }
    return m_problems.empty();
}
