/*
 * Collects the pieces of a Java class file in memory and writes them out as bytes. Pool helpers
 * turn each constant into its final bytes at once and hand back an index, which the caller passes
 * on to other helpers, members and attributes. Header values, members and class attributes stay as
 * plain values until Build() puts them in file order behind the pool. Multi-byte numbers go
 * through PutU2, and an attribute's name must be in the pool before Build(), since Build() adds no
 * entries.
 */
#include "ClassBuilder.h"

#include <bit>

CClassBuilder::CClassBuilder(std::string_view thisName)
{
    // Each Class call adds a Utf8 entry and then the Class entry pointing at it. A fresh builder
    // therefore holds names at 1 and 3 and classes at 2 and 4, so m_this is 2, m_super is 4 and
    // the next index is 5.
    m_this = Class(thisName);
    m_super = Class("java/lang/Object");
}

void CClassBuilder::PutU2(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    // High byte first, as class files are big-endian: 0x1234 becomes 12 34.
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void CClassBuilder::PutU4(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU2(out, static_cast<std::uint16_t>(value >> 16));
    PutU2(out, static_cast<std::uint16_t>(value));
}

void CClassBuilder::SetU2(std::vector<std::uint8_t>& image, std::size_t pos, std::uint16_t value)
{
    // at() throws std::out_of_range past the end instead of growing the image. When pos is the
    // last byte, that byte is already changed by the time the second call throws.
    image.at(pos) = static_cast<std::uint8_t>(value >> 8);
    image.at(pos + 1) = static_cast<std::uint8_t>(value);
}

std::uint16_t CClassBuilder::AddEntry(std::vector<std::uint8_t> entry, int slots)
{
    // The entry's index is taken before the counter moves on by slots. Once an entry takes two
    // slots, m_nextIndex runs ahead of the number of entries, so an index can't be worked out from
    // m_entries.size(). The counter has 16 bits and wraps to 0 after 65535.
    const std::uint16_t index = m_nextIndex;
    m_entries.push_back(std::move(entry));
    m_nextIndex = static_cast<std::uint16_t>(m_nextIndex + slots);
    return index;
}

std::uint16_t CClassBuilder::Raw(std::vector<std::uint8_t> entry, int slots)
{
    return AddEntry(std::move(entry), slots);
}

std::uint16_t CClassBuilder::Utf8(std::string_view text)
{
    // Braces make a list holding the tag byte 1; parentheses would make one zero byte instead.
    std::vector<std::uint8_t> entry{1};
    // The length counts bytes, not characters, and the text goes in as given, with no conversion
    // to modified UTF-8.
    PutU2(entry, static_cast<std::uint16_t>(text.size()));
    entry.insert(entry.end(), text.begin(), text.end());
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::ClassOf(std::uint16_t nameIndex)
{
    std::vector<std::uint8_t> entry{7};
    PutU2(entry, nameIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::Class(std::string_view internalName)
{
    // The name goes in first, so the returned Class index is one above its Utf8 entry. Equal names
    // are not shared: each call adds a new pair.
    return ClassOf(Utf8(internalName));
}

std::uint16_t CClassBuilder::Integer(std::uint32_t value)
{
    std::vector<std::uint8_t> entry{3};
    PutU4(entry, value);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::Float(float value)
{
    std::vector<std::uint8_t> entry{4};
    // The bit pattern is kept as it is, NaN payloads included: 1.0f is written as 3F 80 00 00.
    PutU4(entry, std::bit_cast<std::uint32_t>(value));
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::Long(std::uint64_t value)
{
    std::vector<std::uint8_t> entry{5};
    PutU4(entry, static_cast<std::uint32_t>(value >> 32));
    PutU4(entry, static_cast<std::uint32_t>(value));
    // Two slots, as the class-file format demands: a Long at index 5 makes the next entry 7, and 6
    // stays unusable.
    return AddEntry(std::move(entry), 2);
}

std::uint16_t CClassBuilder::Double(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::vector<std::uint8_t> entry{6};
    PutU4(entry, static_cast<std::uint32_t>(bits >> 32));
    PutU4(entry, static_cast<std::uint32_t>(bits));
    return AddEntry(std::move(entry), 2);
}

std::uint16_t CClassBuilder::String(std::uint16_t utf8Index)
{
    std::vector<std::uint8_t> entry{8};
    PutU2(entry, utf8Index);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::NameAndType(std::uint16_t nameIndex, std::uint16_t descriptorIndex)
{
    std::vector<std::uint8_t> entry{12};
    PutU2(entry, nameIndex);
    PutU2(entry, descriptorIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::MemberRef(std::uint8_t tag, std::uint16_t classIndex, std::uint16_t nameAndTypeIndex)
{
    // The three member references differ in their tag alone, so they share this layout.
    std::vector<std::uint8_t> entry{tag};
    PutU2(entry, classIndex);
    PutU2(entry, nameAndTypeIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::Fieldref(std::uint16_t classIndex, std::uint16_t nameAndTypeIndex)
{
    return MemberRef(9, classIndex, nameAndTypeIndex);
}

std::uint16_t CClassBuilder::Methodref(std::uint16_t classIndex, std::uint16_t nameAndTypeIndex)
{
    return MemberRef(10, classIndex, nameAndTypeIndex);
}

std::uint16_t CClassBuilder::InterfaceMethodref(std::uint16_t classIndex, std::uint16_t nameAndTypeIndex)
{
    return MemberRef(11, classIndex, nameAndTypeIndex);
}

std::uint16_t CClassBuilder::MethodHandle(std::uint8_t kind, std::uint16_t referenceIndex)
{
    std::vector<std::uint8_t> entry{15, kind};
    PutU2(entry, referenceIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::MethodType(std::uint16_t descriptorIndex)
{
    std::vector<std::uint8_t> entry{16};
    PutU2(entry, descriptorIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::Dynamic(std::uint16_t bootstrapIndex, std::uint16_t nameAndTypeIndex)
{
    // bootstrapIndex counts into the class's BootstrapMethods attribute, not the pool. That
    // attribute isn't created here; the caller adds it with ClassAttribute.
    std::vector<std::uint8_t> entry{17};
    PutU2(entry, bootstrapIndex);
    PutU2(entry, nameAndTypeIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::InvokeDynamic(std::uint16_t bootstrapIndex, std::uint16_t nameAndTypeIndex)
{
    std::vector<std::uint8_t> entry{18};
    PutU2(entry, bootstrapIndex);
    PutU2(entry, nameAndTypeIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::Module(std::uint16_t nameIndex)
{
    std::vector<std::uint8_t> entry{19};
    PutU2(entry, nameIndex);
    return AddEntry(std::move(entry), 1);
}

std::uint16_t CClassBuilder::Package(std::uint16_t nameIndex)
{
    std::vector<std::uint8_t> entry{20};
    PutU2(entry, nameIndex);
    return AddEntry(std::move(entry), 1);
}

CClassBuilder& CClassBuilder::Magic(std::uint32_t magic)
{
    m_magic = magic;
    return *this;
}

CClassBuilder& CClassBuilder::Version(std::uint16_t major, std::uint16_t minor)
{
    m_major = major;
    m_minor = minor;
    return *this;
}

CClassBuilder& CClassBuilder::PoolCount(std::uint16_t count)
{
    // Changes the number written, not the pool: Build() still writes each entry, and later helpers
    // go on counting from m_nextIndex.
    m_poolCount = count;
    return *this;
}

CClassBuilder& CClassBuilder::Access(std::uint16_t flags)
{
    m_access = flags;
    return *this;
}

CClassBuilder& CClassBuilder::This(std::uint16_t classIndex)
{
    // The Class entry made by the constructor stays in the pool, so the indexes handed out so far
    // still hold.
    m_this = classIndex;
    return *this;
}

CClassBuilder& CClassBuilder::Super(std::uint16_t classIndex)
{
    m_super = classIndex;
    return *this;
}

CClassBuilder& CClassBuilder::Interface(std::uint16_t classIndex)
{
    m_interfaces.push_back(classIndex);
    return *this;
}

CClassBuilder::SAttribute CClassBuilder::Attribute(std::string_view name, std::vector<std::uint8_t> body)
{
    return AttributeOf(Utf8(name), std::move(body));
}

CClassBuilder::SAttribute CClassBuilder::AttributeOf(std::uint16_t nameIndex, std::vector<std::uint8_t> body)
{
    // No override yet; a caller who wants a false length sets lengthOverride on the returned
    // value.
    return SAttribute{nameIndex, std::move(body), std::nullopt};
}

std::vector<std::uint8_t> CClassBuilder::CodeBody(std::uint16_t maxStack, std::uint16_t maxLocals,
                                                   const std::vector<std::uint8_t>& code,
                                                   const std::vector<SHandler>& handlers,
                                                   const std::vector<SAttribute>& nested)
{
    std::vector<std::uint8_t> body;
    PutU2(body, maxStack);
    PutU2(body, maxLocals);
    // The code length takes four bytes, while the handler count after the code takes two.
    PutU4(body, static_cast<std::uint32_t>(code.size()));
    body.insert(body.end(), code.begin(), code.end());
    PutU2(body, static_cast<std::uint16_t>(handlers.size()));
    for (const SHandler& handler : handlers) {
        PutU2(body, handler.startPc);
        PutU2(body, handler.endPc);
        PutU2(body, handler.handlerPc);
        PutU2(body, handler.catchType);
    }
    // Nested attributes are turned into bytes here, so changing them afterwards has no effect on
    // this body.
    PutAttributes(body, nested);
    return body;
}

std::vector<std::uint8_t> CClassBuilder::LineNumberBody(
    const std::vector<std::pair<std::uint16_t, std::uint16_t>>& lines)
{
    std::vector<std::uint8_t> body;
    PutU2(body, static_cast<std::uint16_t>(lines.size()));
    for (const auto& [startPc, line] : lines) {
        PutU2(body, startPc);
        PutU2(body, line);
    }
    return body;
}

CClassBuilder::SAttribute CClassBuilder::Code(const std::vector<SAttribute>& nested)
{
    // With nothing nested the body is 13 bytes: 2 + 2 for the limits, 4 for the length, 1 of code,
    // and 2 + 2 for the empty handler and attribute counts.
    return Attribute("Code", CodeBody(1, 1, {0xB1} /* return */, {}, nested));
}

CClassBuilder::SAttribute CClassBuilder::LineNumberTable()
{
    return Attribute("LineNumberTable", LineNumberBody({{0, 1}}));
}

CClassBuilder& CClassBuilder::Field(std::uint16_t access, std::uint16_t nameIndex, std::uint16_t descriptorIndex,
                                    std::vector<SAttribute> attributes)
{
    m_fields.push_back(SMember{access, nameIndex, descriptorIndex, std::move(attributes)});
    return *this;
}

CClassBuilder& CClassBuilder::Field(std::uint16_t access, std::string_view name, std::string_view descriptor,
                                    std::vector<SAttribute> attributes)
{
    // A statement of its own, because C++ leaves the order of argument evaluation open. This way
    // the name always gets the lower index and the descriptor the next one.
    const std::uint16_t nameIndex = Utf8(name);
    return Field(access, nameIndex, Utf8(descriptor), std::move(attributes));
}

CClassBuilder& CClassBuilder::Method(std::uint16_t access, std::uint16_t nameIndex, std::uint16_t descriptorIndex,
                                     std::vector<SAttribute> attributes)
{
    m_methods.push_back(SMember{access, nameIndex, descriptorIndex, std::move(attributes)});
    return *this;
}

CClassBuilder& CClassBuilder::Method(std::uint16_t access, std::string_view name, std::string_view descriptor,
                                     std::vector<SAttribute> attributes)
{
    // Named first for the same fixed pool order as in Field.
    const std::uint16_t nameIndex = Utf8(name);
    return Method(access, nameIndex, Utf8(descriptor), std::move(attributes));
}

CClassBuilder& CClassBuilder::ClassAttribute(SAttribute attribute)
{
    m_attributes.push_back(std::move(attribute));
    return *this;
}

void CClassBuilder::PutAttributes(std::vector<std::uint8_t>& out, const std::vector<SAttribute>& attributes)
{
    PutU2(out, static_cast<std::uint16_t>(attributes.size()));
    for (const auto& attribute : attributes) {
        PutU2(out, attribute.nameIndex);
        // An override replaces the number alone; the body still follows whole. Six bytes with an
        // override of 100 are written as length 100 and then those six bytes.
        PutU4(out, attribute.lengthOverride.value_or(static_cast<std::uint32_t>(attribute.body.size())));
        out.insert(out.end(), attribute.body.begin(), attribute.body.end());
    }
}

std::vector<std::uint8_t> CClassBuilder::Build()
{
    std::vector<std::uint8_t> out;
    // Starts afresh, or a second Build() would append its offsets to the lists of the first.
    m_layout = SLayout{};
    PutU4(out, m_magic);
    // The file holds minor before major, the reverse of Version()'s parameters.
    PutU2(out, m_minor);
    PutU2(out, m_major);

    m_layout.poolCount = out.size();
    PutU2(out, m_poolCount.value_or(m_nextIndex));
    for (const auto& entry : m_entries) {
        // Positions follow the order added, not pool indexes: after a Long at index 5, the entry
        // with index 7 is entries[5].
        m_layout.entries.push_back(out.size());
        out.insert(out.end(), entry.begin(), entry.end());
    }

    // With the default name and nothing added, the pool's 33 bytes begin at 10, so this offset is
    // 43.
    m_layout.accessFlags = out.size();
    PutU2(out, m_access);
    m_layout.thisClass = out.size();
    PutU2(out, m_this);
    m_layout.superClass = out.size();
    PutU2(out, m_super);
    m_layout.interfacesCount = out.size();
    PutU2(out, static_cast<std::uint16_t>(m_interfaces.size()));
    for (const std::uint16_t index : m_interfaces)
        PutU2(out, index);

    // Fields and methods have the same shape, so one lambda writes both and notes each member's
    // start before its access flags.
    auto putMembers = [&](const std::vector<SMember>& members, std::vector<std::size_t>& starts) {
        PutU2(out, static_cast<std::uint16_t>(members.size()));
        for (const auto& member : members) {
            starts.push_back(out.size());
            PutU2(out, member.access);
            PutU2(out, member.nameIndex);
            PutU2(out, member.descriptorIndex);
            PutAttributes(out, member.attributes);
        }
    };
    m_layout.fieldsCount = out.size();
    putMembers(m_fields, m_layout.fields);
    m_layout.methodsCount = out.size();
    putMembers(m_methods, m_layout.methods);

    m_layout.attributesCount = out.size();
    PutAttributes(out, m_attributes);
    m_layout.end = out.size();
    // The builder keeps all its parts, so a test can change one and build again; Layout() then
    // fits the newer image.
    return out;
}
