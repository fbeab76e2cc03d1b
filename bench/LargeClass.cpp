/*
 * Builds a class file image in memory from three counts. A CPool writes each constant as bytes at
 * once and returns its index; a second CWriter then writes the header, the pool, the fields, the
 * methods and the class attribute in file order. The pool has to be finished first, because its
 * count stands before it and the later parts refer to its indexes. Types and flags are picked by
 * position modulo the table sizes, so the same counts give the same bytes.
 */
#include "LargeClass.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Appends numbers high byte first, as the class file format requires: U2(0x1234) adds 12 34, and
// U4 is two U2 calls with the high half first.
class CWriter
{
public:
    void U1(std::uint8_t v) { m_out.push_back(v); }
    void U2(std::uint16_t v)
    {
        U1(static_cast<std::uint8_t>(v >> 8));
        U1(static_cast<std::uint8_t>(v));
    }
    void U4(std::uint32_t v)
    {
        U2(static_cast<std::uint16_t>(v >> 16));
        U2(static_cast<std::uint16_t>(v));
    }
    void Bytes(std::string_view s) { m_out.insert(m_out.end(), s.begin(), s.end()); }
    std::vector<std::uint8_t>& Out() { return m_out; }

private:
    std::vector<std::uint8_t> m_out;
};

// The pool is written as it is built; indexes are handed out in order.
class CPool
{
public:
    // Adds a new entry even when the same text is already there; callers keep the index to share
    // it. The length field has two bytes, so text can be at most 65535 bytes long.
    std::uint16_t Utf8(std::string_view text)
    {
        m_w.U1(1);
        m_w.U2(static_cast<std::uint16_t>(text.size()));
        m_w.Bytes(text);
        return Next(1);
    }
    // Adds two entries, the name and then the Class that points to it, and returns the second. On
    // an empty pool the name gets index 1 and the Class index 2.
    std::uint16_t Class(std::string_view name)
    {
        const std::uint16_t nameIndex = Utf8(name);
        m_w.U1(7);
        m_w.U2(nameIndex);
        return Next(1);
    }
    std::uint16_t Ref(std::uint8_t tag, std::uint16_t a, std::uint16_t b)
    {
        m_w.U1(tag);
        m_w.U2(a);
        m_w.U2(b);
        return Next(1);
    }
    std::uint16_t Integer(std::uint32_t v)
    {
        m_w.U1(3);
        m_w.U4(v);
        return Next(1);
    }
    // The value goes in the low word and the high word is zero. A Long takes two slots, so the
    // index after the returned one must stay unused.
    std::uint16_t Long(std::uint32_t v)
    {
        m_w.U1(5);
        m_w.U4(0);
        m_w.U4(v);
        return Next(2);
    }
    std::uint16_t String(std::uint16_t utf8)
    {
        m_w.U1(8);
        m_w.U2(utf8);
        return Next(1);
    }
    int Entries() const { return m_entries; }
    int NextIndex() const { return m_next; }
    std::vector<std::uint8_t>& Bytes() { return m_w.Out(); }

private:
    // Gives out the current index and moves on by slots, counting one entry either way. The limit
    // keeps m_next at 65535 or less, so it still fits the two-byte constant_pool_count; the last
    // usable index is 65534.
    std::uint16_t Next(int slots)
    {
        if (m_next + slots > 65535)
            throw std::length_error("the generated pool does not fit in 65535 slots");
        const int index = m_next;
        m_next += slots;
        ++m_entries;
        return static_cast<std::uint16_t>(index);
    }

    CWriter m_w;
    int m_next = 1;
    int m_entries = 0;
};

constexpr std::array<std::string_view, 16> kFieldTypes = {
    "I", "J", "Z", "D", "Ljava/lang/String;", "[B", "Ljava/util/List;", "Ljava/lang/Object;",
    "[[I", "Ljava/util/Map;", "S", "F", "[Ljava/lang/String;", "C", "Ljava/util/concurrent/atomic/AtomicLong;",
    "Lcom/example/generated/Record;",
};

constexpr std::array<std::string_view, 24> kMethodTypes = {
    "()V", "(I)I", "(Ljava/lang/String;)V", "()Ljava/lang/String;", "(IJ)Z", "([Ljava/lang/String;)V",
    "(Ljava/lang/Object;)Z", "()I", "(Ljava/util/List;I)Ljava/lang/Object;", "(DD)D", "(J)V",
    "(Ljava/lang/String;Ljava/lang/Object;)Ljava/util/Map;", "()[B", "(Z)V", "(II)V", "()J",
    "(Lcom/example/generated/Record;)Lcom/example/generated/Record;", "([BII)I", "(C)Z",
    "(Ljava/lang/CharSequence;II)Ljava/lang/StringBuilder;", "()Ljava/util/List;", "(F)F",
    "(Ljava/util/Map;Ljava/lang/String;)V", "(S[[I)V",
};

constexpr std::array<std::uint16_t, 8> kFieldAccess = {0x0002, 0x0001, 0x0019, 0x0004, 0x001A, 0x0000, 0x0012, 0x0048};
// None of these sets the native or abstract bit, which matters because Build gives every method a
// Code attribute and the format forbids one on such methods.
constexpr std::array<std::uint16_t, 8> kMethodAccess = {0x0001, 0x0002, 0x0009, 0x0011, 0x0004, 0x0000, 0x0021, 0x1041};

} // namespace

std::vector<std::uint8_t> SLargeClass::Build() const
{
    CPool pool;
    const std::uint16_t thisClass = pool.Class("com/example/generated/Large");
    const std::uint16_t superClass = pool.Class("java/lang/Object");
    const std::uint16_t code = pool.Utf8("Code");
    const std::uint16_t constantValue = pool.Utf8("ConstantValue");
    const std::uint16_t lineNumbers = pool.Utf8("LineNumberTable");
    const std::uint16_t sourceFile = pool.Utf8("SourceFile");
    const std::uint16_t sourceName = pool.Utf8("Large.java");
    std::array<std::uint16_t, kFieldTypes.size()> fieldTypes{};
    for (std::size_t i = 0; i < kFieldTypes.size(); ++i)
        fieldTypes[i] = pool.Utf8(kFieldTypes[i]);
    std::array<std::uint16_t, kMethodTypes.size()> methodTypes{};
    for (std::size_t i = 0; i < kMethodTypes.size(); ++i)
        methodTypes[i] = pool.Utf8(kMethodTypes[i]);
    const std::uint16_t constant = pool.Integer(42);

    // Each field and method name takes a pool slot of its own, so counts too large for the pool
    // throw in Next before they are narrowed to two bytes further down.
    std::vector<std::uint16_t> fieldNames(static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i)
        fieldNames[static_cast<std::size_t>(i)] = pool.Utf8("field" + std::to_string(i));
    std::vector<std::uint16_t> methodNames(static_cast<std::size_t>(methods));
    for (int i = 0; i < methods; ++i)
        methodNames[static_cast<std::size_t>(i)] = pool.Utf8("method" + std::to_string(i));

    // The rest of the pool: what method bodies refer to. Few Longs, so that
    // 65,000 entries still fit in the 65,535 slots.
    std::uint16_t nameAndType = pool.Ref(12, code, methodTypes[0]);
    // The loop counts entries, not slots, and adds nothing if the names already reach poolEntries.
    // With the defaults 60051 entries exist here, so i runs from 0 to 4948 and adds 495 Longs:
    // 65000 entries in 65495 slots.
    for (int i = 0; pool.Entries() < poolEntries; ++i) {
        const auto pick = static_cast<std::size_t>(i);
        switch (i % 10) {
        case 0:
        case 5: pool.Integer(static_cast<std::uint32_t>(i)); break;
        case 1: pool.Long(static_cast<std::uint32_t>(i)); break;
        case 2:
        case 6: pool.String(methodNames.empty() ? code : methodNames[pick % methodNames.size()]); break;
        case 3:
        case 7: nameAndType = pool.Ref(12, methodNames.empty() ? code : methodNames[pick % methodNames.size()],
                                       methodTypes[pick % methodTypes.size()]); break;
        // Uses the latest NameAndType: the Methodref at i = 4 takes the one made at i = 3, and
        // those at 8 and 9 share the one from 7.
        default: pool.Ref(10, thisClass, nameAndType); break;
        }
    }

    CWriter w;
    w.U4(0xCAFEBABE);
    w.U2(0);
    w.U2(61);
    // The format wants one more than the last index, which is what NextIndex gives, second slots
    // of Longs included.
    w.U2(static_cast<std::uint16_t>(pool.NextIndex()));
    w.Out().insert(w.Out().end(), pool.Bytes().begin(), pool.Bytes().end());
    w.U2(0x0021);
    w.U2(thisClass);
    w.U2(superClass);
    w.U2(0);

    w.U2(static_cast<std::uint16_t>(fields));
    for (int i = 0; i < fields; ++i) {
        const std::uint16_t access = kFieldAccess[static_cast<std::size_t>(i) % kFieldAccess.size()];
        w.U2(access);
        w.U2(fieldNames[static_cast<std::size_t>(i)]);
        w.U2(fieldTypes[static_cast<std::size_t>(i) % fieldTypes.size()]);
        // Both the static and the final bit must be set. That holds for 0x0019 and 0x001A, two of
        // the eight flag values, so 30000 fields give 7500 constants.
        const bool isConstant = (access & 0x0018) == 0x0018;
        w.U2(isConstant ? 1 : 0);
        if (isConstant) {
            w.U2(constantValue);
            w.U4(2);
            w.U2(constant);
        }
    }

    w.U2(static_cast<std::uint16_t>(methods));
    for (int i = 0; i < methods; ++i) {
        w.U2(kMethodAccess[static_cast<std::size_t>(i) % kMethodAccess.size()]);
        w.U2(methodNames[static_cast<std::size_t>(i)]);
        w.U2(methodTypes[static_cast<std::size_t>(i) % methodTypes.size()]);
        w.U2(1);
        // Code: max_stack, max_locals, code_length, code, no exception table, one LineNumberTable.
        const std::uint32_t codeLength = 1 + static_cast<std::uint32_t>(i % 24);
        // line_number_table_length, then two entries of start_pc and line_number.
        const std::uint32_t lineTable = 2 + 2 * 4;
        w.U2(code);
        // An attribute's length leaves out its own 6-byte name and length, but the nested
        // LineNumberTable counts with its 6. For method 0 this is 2 + 2 + 4 + 1 + 2 + 2 + 6 + 10 =
        // 29. Any change to the body below must change this sum too.
        w.U4(2 + 2 + 4 + codeLength + 2 + 2 + 6 + lineTable);
        w.U2(2);
        w.U2(2);
        w.U4(codeLength);
        for (std::uint32_t b = 1; b < codeLength; ++b)
            w.U1(0x00);  // nop
        w.U1(0xB1);      // return
        w.U2(0);
        w.U2(1);
        w.U2(lineNumbers);
        w.U4(lineTable);
        w.U2(2);
        w.U2(0);
        w.U2(static_cast<std::uint16_t>(i));
        // The second line entry starts at the return, the last byte of the code, so start_pc stays
        // inside it even when the code is one byte long.
        w.U2(static_cast<std::uint16_t>(codeLength - 1));
        w.U2(static_cast<std::uint16_t>(i + 1));
    }

    w.U2(1);
    w.U2(sourceFile);
    w.U4(2);
    w.U2(sourceName);
    // Out returns a reference, so without the move the whole image would be copied.
    return std::move(w.Out());
}
