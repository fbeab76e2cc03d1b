/*
 * Fills a constant pool in stages, then declares members that refer to it by index: fixed names
 * and descriptors first, one name per field and method next, then filler up to the requested entry
 * count. Types, flags and filler kinds follow from the loop counter modulo a small number, so a
 * given shape repeats the same choices on each run. Names or filler that would overflow the pool
 * end the build with an exception.
 */
#include "LargeClass.h"

#include "ClassBuilder.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Field i takes entry i % 16. As 16 is a multiple of the 8 access values, a type keeps the same
// flags throughout: J comes with 0x0001.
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

// Only 0x0019 and 0x001A are both static and final, so two fields in eight get a ConstantValue.
constexpr std::array<std::uint16_t, 8> kFieldAccess = {0x0002, 0x0001, 0x0019, 0x0004, 0x001A, 0x0000, 0x0012, 0x0048};
// None of these sets native or abstract: every method gets a Code attribute, which the format
// forbids on those.
constexpr std::array<std::uint16_t, 8> kMethodAccess = {0x0001, 0x0002, 0x0009, 0x0011, 0x0004, 0x0000, 0x0021, 0x1041};

// Adds one entry of `slots` slots through add, or says that the pool is full.
template <typename Add>
std::uint16_t Within(const CClassBuilder& pool, int slots, Add add)
{
    // constant_pool_count is 16 bits wide and one more than the last index. With NextIndex at
    // 65534 one more slot still fits, but a Long, needing two, throws before add runs.
    if (pool.NextIndex() + slots > 65535)
        throw std::length_error("the generated pool does not fit in 65535 slots");
    return add();
}

} // namespace

std::vector<std::uint8_t> SLargeClass::Build() const
{
    using B = CClassBuilder;
    B pool("com/example/generated/Large");
    const std::uint16_t thisClass = pool.ThisClass();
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

    std::vector<std::uint16_t> fieldNames(static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i)
        fieldNames[static_cast<std::size_t>(i)] = Within(pool, 1, [&] { return pool.Utf8("field" + std::to_string(i)); });
    std::vector<std::uint16_t> methodNames(static_cast<std::size_t>(methods));
    for (int i = 0; i < methods; ++i)
        methodNames[static_cast<std::size_t>(i)] = Within(pool, 1, [&] { return pool.Utf8("method" + std::to_string(i)); });

    // The rest of the pool: what method bodies refer to. Few Longs, so that
    // 65,000 entries still fit in the 65,535 slots.
    std::uint16_t nameAndType = pool.NameAndType(code, methodTypes[0]);
    // Names count towards poolEntries, so the loop adds nothing when they already reach it. The
    // default 60,000 names leave under 5,000 entries to fill, and one step in ten makes a Long.
    for (int i = 0; pool.EntryCount() < static_cast<std::size_t>(poolEntries); ++i) {
        const auto pick = static_cast<std::size_t>(i);
        // A class without methods has no names to pick from, and the modulo would divide by zero.
        const std::uint16_t name = methodNames.empty() ? code : methodNames[pick % methodNames.size()];
        switch (i % 10) {
        case 0:
        case 5: Within(pool, 1, [&] { return pool.Integer(static_cast<std::uint32_t>(i)); }); break;
        case 1: Within(pool, 2, [&] { return pool.Long(static_cast<std::uint32_t>(i)); }); break;
        case 2:
        case 6: Within(pool, 1, [&] { return pool.String(name); }); break;
        case 3:
        case 7:
            // Pairs name and descriptor as the method loop below does: step 13 gives method13 with
            // (Z)V, which the class declares.
            nameAndType = Within(pool, 1, [&] { return pool.NameAndType(name, methodTypes[pick % methodTypes.size()]); });
            break;
        // Refers to the latest NameAndType: step 4 uses the one from step 3, steps 8 and 9 the one
        // from step 7.
        default: Within(pool, 1, [&] { return pool.Methodref(thisClass, nameAndType); }); break;
        }
    }

    for (int i = 0; i < fields; ++i) {
        const std::uint16_t access = kFieldAccess[static_cast<std::size_t>(i) % kFieldAccess.size()];
        std::vector<B::SAttribute> attributes;
        // Static and final must both be set; 0x0012 and 0x0048 have just one of them. The
        // attribute body is a single pool index, shared by all these fields.
        if ((access & 0x0018) == 0x0018) {
            std::vector<std::uint8_t> value;
            B::PutU2(value, constant);
            attributes.push_back(B::AttributeOf(constantValue, std::move(value)));
        }
        pool.Field(access, fieldNames[static_cast<std::size_t>(i)],
                   fieldTypes[static_cast<std::size_t>(i) % fieldTypes.size()], std::move(attributes));
    }

    for (int i = 0; i < methods; ++i) {
        // nops, then return; a LineNumberTable of two entries.
        const auto codeLength = static_cast<std::size_t>(1 + i % 24);
        std::vector<std::uint8_t> bytes(codeLength, 0x00);
        // For i = 0 the body is one byte, so the return replaces the only nop.
        bytes.back() = 0xB1;
        const auto line = static_cast<std::uint16_t>(i);
        const B::SAttribute lines = B::AttributeOf(
            lineNumbers, B::LineNumberBody({{0, line}, {static_cast<std::uint16_t>(codeLength - 1),
                                                        static_cast<std::uint16_t>(line + 1)}}));
        pool.Method(kMethodAccess[static_cast<std::size_t>(i) % kMethodAccess.size()],
                    methodNames[static_cast<std::size_t>(i)],
                    methodTypes[static_cast<std::size_t>(i) % methodTypes.size()],
                    {B::AttributeOf(code, B::CodeBody(2, 2, bytes, {}, {lines}))});
    }

    std::vector<std::uint8_t> source;
    B::PutU2(source, sourceName);
    pool.ClassAttribute(B::AttributeOf(sourceFile, std::move(source)));
    return pool.Build();
}
