/*
 * Feeds hand-built Code attribute bodies to CCodeAttribute::Decode and compares the decoded fields
 * and the problems it reports. The fixture builds a small class image whose pool supplies the
 * attribute names, and the byte helpers lay out a body with one name index per nested attribute.
 * One test decodes an intact body, the other a table of damaged ones. Decode always gets 1000 as
 * the position of the body, so its offsets come out as 1000 plus the distance into the body, and
 * Problems takes the 1000 off again.
 */
#include "ClassBuilder.h"
#include "CodeAttribute.h"
#include "ConstantPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A pool whose entries 1 and 2 name the two tables the decoder reads.
class CodeAttributeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CClassBuilder builder;
        m_lines = builder.Utf8("LineNumberTable");
        m_locals = builder.Utf8("LocalVariableTable");
        m_other = builder.Utf8("StackMapTable");
        m_image = builder.Build();
        m_pool = CConstantPool(m_image);
        // In a class file the entry count is the two bytes at offset 8, after the magic number and
        // the two version fields, and the first entry starts at offset 10.
        m_pool.Walk(10, CByteCursor(m_image, 8).ReadU2());
    }

    // max_stack 2, max_locals 3, the code, the handler rows (8 bytes each), then the attributes.
    static Bytes Info(const Bytes& code, const Bytes& handlers, std::uint16_t handlerCount,
                      const std::vector<Bytes>& attributes)
    {
        Bytes info = {0, 2, 0, 3};
        CClassBuilder::PutU4(info, static_cast<std::uint32_t>(code.size()));
        info.insert(info.end(), code.begin(), code.end());
        // The row count is passed apart from the row bytes so that a test can announce more rows
        // than it supplies, as the "handlers cut" row does.
        CClassBuilder::PutU2(info, handlerCount);
        info.insert(info.end(), handlers.begin(), handlers.end());
        CClassBuilder::PutU2(info, static_cast<std::uint16_t>(attributes.size()));
        for (const auto& attribute : attributes)
            info.insert(info.end(), attribute.begin(), attribute.end());
        return info;
    }
    // The length always matches the body, so a test damages an attribute either through a row
    // count inside the body or by cutting the finished bytes.
    static Bytes Attribute(std::uint16_t name, const Bytes& body)
    {
        Bytes out;
        CClassBuilder::PutU2(out, name);
        CClassBuilder::PutU4(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    std::string Problems(const CCodeAttribute& code) const
    {
        std::string text;
        for (const auto& problem : code.m_problems)
            text += std::to_string(problem.offset - 1000) + ": " + problem.reason + "\n";
        return text;
    }

    Bytes m_image;
    CConstantPool m_pool{{}};
    std::uint16_t m_lines = 0;
    std::uint16_t m_locals = 0;
    std::uint16_t m_other = 0;
};

TEST_F(CodeAttributeTest, ReadsEveryPartInOrder)
{
    // StackMapTable stands between the two tables on purpose: the local variables decode only if
    // the decoder steps over its three bytes by the stated length. It leaves no entry in m_tables,
    // hence 2 tables from 3 attributes.
    const Bytes info = Info({0x2a, 0xb1}, {0, 0, 0, 1, 0, 1, 0, 0}, 1,
                            {Attribute(m_lines, {0, 2, 0, 0, 0, 7, 0, 1, 0, 8}), Attribute(m_other, {1, 2, 3}),
                             Attribute(m_locals, {0, 1, 0, 0, 0, 2, 0, 9, 0, 10, 0, 0})});
    CCodeAttribute code;
    ASSERT_TRUE(code.Decode(info, 1000, m_pool)) << Problems(code);
    EXPECT_EQ(code.m_maxStack, 2);
    EXPECT_EQ(code.m_maxLocals, 3);
    EXPECT_EQ(code.m_code.size(), 2u);
    // The code follows 8 header bytes (2 + 2 + 4), so it starts at 1000 + 8.
    EXPECT_EQ(code.m_codeOffset, 1008u);
    ASSERT_EQ(code.m_handlers.size(), 1u);
    EXPECT_EQ(code.m_handlers[0].endPc, 1);
    EXPECT_EQ(code.m_handlers[0].catchType, 0);
    ASSERT_EQ(code.m_lineNumbers.size(), 2u);
    EXPECT_EQ(code.m_lineNumbers[1].startPc, 1);
    EXPECT_EQ(code.m_lineNumbers[1].line, 8);
    ASSERT_EQ(code.m_localVariables.size(), 1u);
    EXPECT_EQ(code.m_localVariables[0].nameIndex, 9);
    EXPECT_EQ(code.m_localVariables[0].descriptorIndex, 10);
    ASSERT_EQ(code.m_tables.size(), 2u);
    EXPECT_FALSE(code.m_tables[0].bLocals);
    EXPECT_TRUE(code.m_tables[1].bLocals);
}

// Each damaged body keeps what came before the damage and says where it is.
TEST_F(CodeAttributeTest, DamagedBodiesSayWhereAndWhy)
{
    struct SRow {
        const char* name;
        Bytes info;
        std::size_t code;       // bytes of code kept
        std::size_t handlers;   // rows kept
        std::size_t lines;      // line-number rows kept
        const char* problems;   // offsets from the start of the info
    };
    // The length field reads 00 01 00 00, which is 65536, one more than the limit.
    Bytes tooLong = {0, 1, 0, 1, 0, 1, 0, 0};
    Bytes pastEnd = {0, 1, 0, 1, 0, 0, 0, 9, 0xb1};
    Bytes cutHandlers = Info({0xb1}, {0, 0, 0, 1}, 1, {});
    // This removes the attribute count and leaves four bytes where the one announced row needs
    // eight.
    cutHandlers.resize(cutHandlers.size() - 2);
    // The attribute starts at 13: 8 header bytes, 1 of code, 2 for the handler count and 2 for the
    // attribute count. Losing one byte leaves 5 of its 6 body bytes.
    Bytes cutAttribute = Info({0xb1}, {}, 0, {Attribute(m_lines, {0, 1, 0, 0, 0, 3})});
    cutAttribute.resize(cutAttribute.size() - 1);
    const SRow rows[] = {
        {"header cut", {0, 1, 0, 1, 0}, 0, 0, 0, "4: the Code attribute ends inside its header\n"},
        {"code above 65535", tooLong, 0, 0, 0, "4: the code length 65536 is above 65535\n"},
        {"code past the end", pastEnd, 0, 0, 0, "4: the code length 9 runs past the end of the Code attribute\n"},
        {"no exception table", {0, 1, 0, 1, 0, 0, 0, 1, 0xb1}, 1, 0, 0,
         "9: the Code attribute ends before the exception table\n"},
        {"handlers cut", cutHandlers, 1, 0, 0, "9: the 1 exception table rows run past the end of the Code attribute\n"},
        {"attribute cut", cutAttribute, 1, 0, 0, "13: attribute 0 of the Code attribute runs past its end\n"},
        {"rows against length", Info({0xb1}, {}, 0, {Attribute(m_lines, {0, 2, 0, 0, 0, 3})}), 1, 0, 0,
         "13: LineNumberTable of length 6 does not hold 2 rows\n"},
    };
    for (const auto& row : rows) {
        CCodeAttribute code;
        // The checks are EXPECT and carry the row name, so one failing row is identified and the
        // rows after it still run.
        EXPECT_FALSE(code.Decode(row.info, 1000, m_pool)) << row.name;
        EXPECT_EQ(code.m_code.size(), row.code) << row.name;
        EXPECT_EQ(code.m_handlers.size(), row.handlers) << row.name;
        EXPECT_EQ(code.m_lineNumbers.size(), row.lines) << row.name;
        EXPECT_EQ(Problems(code), row.problems) << row.name;
    }
}

} // namespace
