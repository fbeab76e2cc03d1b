#include "PoolReader.h"

#include "AttributeIndex.h"
#include "ByteCursor.h"

CPoolReader::CPoolReader(std::span<const std::uint8_t> image, const CAttributeIndex& index) : m_pool(index.Pool())
{
    const SAttribute* attribute = index.FindClassAttribute("BootstrapMethods");
    if (!attribute)
        return;
    // The view ends at the attribute's last byte, so a count that is too large runs the cursor out
    // instead of reading into whatever follows.
    CByteCursor cursor(image.subspan(0, attribute->offset + attribute->length), attribute->offset);
    const std::uint16_t count = cursor.ReadU2();
    for (std::uint16_t i = 0; i < count && cursor.Ok(); ++i) {
        SBootstrap bootstrap;
        bootstrap.handle = cursor.ReadU2();
        const std::uint16_t arguments = cursor.ReadU2();
        for (std::uint16_t a = 0; a < arguments && cursor.Ok(); ++a)
            bootstrap.arguments.push_back(cursor.ReadU2());
        // An entry cut short is dropped and ends the loop, so a position in m_bootstraps stays
        // equal to the method's number in the attribute.
        if (cursor.Ok())
            m_bootstraps.push_back(std::move(bootstrap));
    }
}

bool CPoolReader::Utf8(long index, std::string_view& text) const
{
    return m_pool.Utf8(index, text);
}

bool CPoolReader::ClassName(long index, std::string_view& name) const
{
    return m_pool.TagOf(index) == CConstantPool::tagClass && m_pool.NamedUtf8(index, name) && !name.empty();
}

bool CPoolReader::NameAndType(long index, std::string_view& name, std::string_view& descriptor) const
{
    const CConstantPool::SNameAndType nameAndType = m_pool.NameAndType(index);
    return Utf8(nameAndType.nameIndex, name) && Utf8(nameAndType.descriptorIndex, descriptor) && !name.empty() &&
           !descriptor.empty();
}

bool CPoolReader::Member(long index, SMemberRef& out) const
{
    const std::uint8_t tag = m_pool.TagOf(index);
    if (!CConstantPool::IsRef(tag))
        return false;
    const CConstantPool::SRef ref = m_pool.Ref(index);
    // Set before the names are resolved: out may be partly filled when the result is false, so
    // test the result before using it.
    out.isInterface = tag == CConstantPool::tagInterfaceMethodref;
    return ClassName(ref.classIndex, out.owner) && NameAndType(ref.nameAndTypeIndex, out.name, out.descriptor);
}

bool CPoolReader::Loadable(long index, SLoadable& out) const
{
    switch (m_pool.TagOf(index)) {
    // Tag 0 belongs to no constant, so a missing entry fails here, while an existing entry of an
    // unlisted kind succeeds as kindOther.
    case 0:
        return false;
    case CConstantPool::tagInteger:
    case CConstantPool::tagFloat:
        out.kind = m_pool.TagOf(index) == CConstantPool::tagInteger ? SLoadable::kindInteger : SLoadable::kindFloat;
        // The bits are not converted: a float 1.0 arrives as 0x3f800000, and kind tells the caller
        // how to read it.
        out.bits = m_pool.Bits32(index);
        return true;
    case CConstantPool::tagLong:
    case CConstantPool::tagDouble:
        out.kind = m_pool.TagOf(index) == CConstantPool::tagLong ? SLoadable::kindLong : SLoadable::kindDouble;
        out.bits = m_pool.Bits64(index);
        return true;
    case CConstantPool::tagString:
        out.kind = SLoadable::kindString;
        return m_pool.NamedUtf8(index, out.text);
    case CConstantPool::tagClass:
        out.kind = SLoadable::kindClass;
        return ClassName(index, out.text);
    default:
        // Neither bits nor text is set here. MethodType, MethodHandle and Dynamic entries end up
        // here and have lookups of their own.
        out.kind = SLoadable::kindOther;
        return true;
    }
}

bool CPoolReader::InvokeDynamic(long index, std::uint16_t& bootstrap, std::string_view& name,
                                std::string_view& descriptor) const
{
    if (m_pool.TagOf(index) != CConstantPool::tagInvokeDynamic)
        return false;
    const CConstantPool::SDynamic dynamic = m_pool.Dynamic(index);
    // The number is not checked against the table; Bootstrap returns null when it is out of range.
    bootstrap = dynamic.bootstrapIndex;
    return NameAndType(dynamic.nameAndTypeIndex, name, descriptor);
}

bool CPoolReader::Dynamic(long index, std::uint16_t& bootstrap, std::string_view& name,
                          std::string_view& descriptor) const
{
    if (m_pool.TagOf(index) != CConstantPool::tagDynamic)
        return false;
    const CConstantPool::SDynamic dynamic = m_pool.Dynamic(index);
    bootstrap = dynamic.bootstrapIndex;
    return NameAndType(dynamic.nameAndTypeIndex, name, descriptor);
}

bool CPoolReader::MethodHandle(long index, SMethodHandle& out) const
{
    if (m_pool.TagOf(index) != CConstantPool::tagMethodHandle)
        return false;
    const CConstantPool::SMethodHandle handle = m_pool.MethodHandle(index);
    out.kind = handle.kind;
    // Member takes field, method and interface method references alike, and kind is not compared
    // with the sort of reference found.
    return Member(handle.referenceIndex, out.member);
}

bool CPoolReader::MethodType(long index, std::string_view& descriptor) const
{
    return m_pool.TagOf(index) == CConstantPool::tagMethodType && m_pool.NamedUtf8(index, descriptor);
}
