#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes a class image from named parts, for decoder tests, the fuzzer's seeds
// and benchmarks. A fresh builder already makes a valid, minimal class
// (version 61.0, public, this "Built" unless named, super "java/lang/Object",
// nothing else; the pool starts with their two Class entries and names);
// a damaged case changes one part and builds, or damages the built bytes at an
// offset from Layout().
//
// Pool helpers append one entry and return its index. Nothing is checked: an
// index may be 0, past the pool, or point at the wrong kind of entry, which is
// what damaged cases need.
class CClassBuilder
{
public:
    // One attribute: the pool index of its name and its body (attribute_length
    // is written as the body's size unless lengthOverride says otherwise).
    struct SAttribute {
        std::uint16_t nameIndex = 0;
        std::vector<std::uint8_t> body;
        std::optional<std::uint32_t> lengthOverride;
    };

    // One field_info or method_info.
    struct SMember {
        std::uint16_t access = 0;
        std::uint16_t nameIndex = 0;
        std::uint16_t descriptorIndex = 0;
        std::vector<SAttribute> attributes;
    };

    // One exception_table entry of a Code attribute.
    struct SHandler {
        std::uint16_t startPc = 0;
        std::uint16_t endPc = 0;
        std::uint16_t handlerPc = 0;
        std::uint16_t catchType = 0;  // a Class entry; 0 catches anything
    };

    // Where the parts of the last Build() start, for damage at a known place.
    struct SLayout {
        std::size_t poolCount = 0;        // constant_pool_count
        std::vector<std::size_t> entries; // tag byte of each entry, in the order added
        std::size_t accessFlags = 0;
        std::size_t thisClass = 0;
        std::size_t superClass = 0;
        std::size_t interfacesCount = 0;
        std::size_t fieldsCount = 0;
        std::vector<std::size_t> fields;  // start of each field_info
        std::size_t methodsCount = 0;
        std::vector<std::size_t> methods; // start of each method_info
        std::size_t attributesCount = 0;  // the class's attributes_count
        std::size_t end = 0;              // size of the image
    };

    explicit CClassBuilder(std::string_view thisName = "Built");

    // Pool entries. Long and Double take two indexes, as in a real pool.
    std::uint16_t Utf8(std::string_view text);
    std::uint16_t Class(std::string_view internalName);  // adds the Utf8 name too
    std::uint16_t ClassOf(std::uint16_t nameIndex);
    std::uint16_t Integer(std::uint32_t value);
    std::uint16_t Float(float value);
    std::uint16_t Long(std::uint64_t value);
    std::uint16_t Double(double value);
    std::uint16_t String(std::uint16_t utf8Index);
    std::uint16_t NameAndType(std::uint16_t nameIndex, std::uint16_t descriptorIndex);
    std::uint16_t Fieldref(std::uint16_t classIndex, std::uint16_t nameAndTypeIndex);
    std::uint16_t Methodref(std::uint16_t classIndex, std::uint16_t nameAndTypeIndex);
    std::uint16_t InterfaceMethodref(std::uint16_t classIndex, std::uint16_t nameAndTypeIndex);
    std::uint16_t MethodHandle(std::uint8_t kind, std::uint16_t referenceIndex);
    std::uint16_t MethodType(std::uint16_t descriptorIndex);
    std::uint16_t Dynamic(std::uint16_t bootstrapIndex, std::uint16_t nameAndTypeIndex);
    std::uint16_t InvokeDynamic(std::uint16_t bootstrapIndex, std::uint16_t nameAndTypeIndex);
    std::uint16_t Module(std::uint16_t nameIndex);
    std::uint16_t Package(std::uint16_t nameIndex);
    // Any bytes as one entry (tag byte first), e.g. an unknown tag; takes `slots` indexes.
    std::uint16_t Raw(std::vector<std::uint8_t> entry, int slots = 1);
    // The index the next entry will receive, and how many entries were added.
    std::uint16_t NextIndex() const { return m_nextIndex; }
    std::size_t EntryCount() const { return m_entries.size(); }
    // The Class entry of this class, as last set.
    std::uint16_t ThisClass() const { return m_this; }

    // Header parts.
    CClassBuilder& Magic(std::uint32_t magic);
    CClassBuilder& Version(std::uint16_t major, std::uint16_t minor = 0);
    // constant_pool_count as written; by default one more than the last index used.
    CClassBuilder& PoolCount(std::uint16_t count);
    CClassBuilder& Access(std::uint16_t flags);
    CClassBuilder& This(std::uint16_t classIndex);
    CClassBuilder& Super(std::uint16_t classIndex);  // 0: no super class
    CClassBuilder& Interface(std::uint16_t classIndex);

    // An attribute with a Utf8 name added to the pool, or with a name already in it.
    SAttribute Attribute(std::string_view name, std::vector<std::uint8_t> body = {});
    static SAttribute AttributeOf(std::uint16_t nameIndex, std::vector<std::uint8_t> body);
    // A "Code" attribute (max_stack 1, max_locals 1, one return) holding `nested` as its own attributes.
    SAttribute Code(const std::vector<SAttribute>& nested = {});
    // A "LineNumberTable" with one entry.
    SAttribute LineNumberTable();
    // Attribute bodies, for an attribute whose name is already in the pool:
    // Code's (max_stack, max_locals, the code array, its handlers, its own attributes)
    // and LineNumberTable's ({start_pc, line_number} each).
    static std::vector<std::uint8_t> CodeBody(std::uint16_t maxStack, std::uint16_t maxLocals,
                                              const std::vector<std::uint8_t>& code,
                                              const std::vector<SHandler>& handlers = {},
                                              const std::vector<SAttribute>& nested = {});
    static std::vector<std::uint8_t> LineNumberBody(
        const std::vector<std::pair<std::uint16_t, std::uint16_t>>& lines);

    CClassBuilder& Field(std::uint16_t access, std::uint16_t nameIndex, std::uint16_t descriptorIndex,
                         std::vector<SAttribute> attributes = {});
    CClassBuilder& Field(std::uint16_t access, std::string_view name, std::string_view descriptor,
                         std::vector<SAttribute> attributes = {});
    CClassBuilder& Method(std::uint16_t access, std::uint16_t nameIndex, std::uint16_t descriptorIndex,
                          std::vector<SAttribute> attributes = {});
    CClassBuilder& Method(std::uint16_t access, std::string_view name, std::string_view descriptor,
                          std::vector<SAttribute> attributes = {});
    CClassBuilder& ClassAttribute(SAttribute attribute);

    // The image, in class-file order; Layout() then describes it.
    std::vector<std::uint8_t> Build();
    const SLayout& Layout() const { return m_layout; }

    // Big-endian helpers for bodies and for damaging built images.
    static void PutU2(std::vector<std::uint8_t>& out, std::uint16_t value);
    static void PutU4(std::vector<std::uint8_t>& out, std::uint32_t value);
    static void SetU2(std::vector<std::uint8_t>& image, std::size_t pos, std::uint16_t value);

private:
    std::uint16_t AddEntry(std::vector<std::uint8_t> entry, int slots);
    std::uint16_t MemberRef(std::uint8_t tag, std::uint16_t classIndex, std::uint16_t nameAndTypeIndex);
    static void PutAttributes(std::vector<std::uint8_t>& out, const std::vector<SAttribute>& attributes);

    std::uint32_t m_magic = 0xCAFEBABE;
    std::uint16_t m_major = 61;
    std::uint16_t m_minor = 0;
    std::vector<std::vector<std::uint8_t>> m_entries;
    std::uint16_t m_nextIndex = 1;
    std::optional<std::uint16_t> m_poolCount;
    std::uint16_t m_access = 0x0021;
    std::uint16_t m_this = 0;
    std::uint16_t m_super = 0;
    std::vector<std::uint16_t> m_interfaces;
    std::vector<SMember> m_fields;
    std::vector<SMember> m_methods;
    std::vector<SAttribute> m_attributes;
    SLayout m_layout;
};
