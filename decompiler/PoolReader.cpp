#include "PoolReader.h"

#include "AttributeIndex.h"
#include "ByteCursor.h"

CPoolReader::CPoolReader(std::span<const std::uint8_t> image, const CAttributeIndex& index)
    : m_image(image), m_pool(index.Pool())
{
    const SAttribute* attribute = index.FindClassAttribute("BootstrapMethods");
    if (!attribute)
        return;
    CByteCursor cursor(image.subspan(0, attribute->offset + attribute->length), attribute->offset);
    const std::uint16_t count = cursor.ReadU2();
    for (std::uint16_t i = 0; i < count && cursor.Ok(); ++i) {
        SBootstrap bootstrap;
        bootstrap.handle = cursor.ReadU2();
        const std::uint16_t arguments = cursor.ReadU2();
        for (std::uint16_t a = 0; a < arguments && cursor.Ok(); ++a)
            bootstrap.arguments.push_back(cursor.ReadU2());
        if (cursor.Ok())
            m_bootstraps.push_back(std::move(bootstrap));
    }
}

std::size_t CPoolReader::Entry(long index, std::uint8_t tag) const
{
    const std::size_t pos = m_pool.GetEntry(index);
    if (pos == CConstantPool::kNoEntry || m_pool.GetTag(pos) != tag)
        return CConstantPool::kNoEntry;
    const std::size_t size = m_pool.EntrySizeAt(pos);
    return size != 0 && CByteCursor(m_image).Fits(pos, size) ? pos : CConstantPool::kNoEntry;
}

std::uint16_t CPoolReader::U2(std::size_t pos) const
{
    return CByteCursor(m_image, pos).ReadU2();
}

std::uint32_t CPoolReader::U4(std::size_t pos) const
{
    return CByteCursor(m_image, pos).ReadU4();
}

bool CPoolReader::Utf8(long index, std::string_view& text) const
{
    return m_pool.Utf8View(Entry(index, CConstantPool::tagUtf8), text);
}

bool CPoolReader::ClassName(long index, std::string_view& name) const
{
    const std::size_t pos = Entry(index, CConstantPool::tagClass);
    return pos != CConstantPool::kNoEntry && Utf8(U2(pos + 1), name) && !name.empty();
}

bool CPoolReader::NameAndType(long index, std::string_view& name, std::string_view& descriptor) const
{
    const std::size_t pos = Entry(index, CConstantPool::tagNameAndType);
    return pos != CConstantPool::kNoEntry && Utf8(U2(pos + 1), name) && Utf8(U2(pos + 3), descriptor) &&
           !name.empty() && !descriptor.empty();
}

bool CPoolReader::Member(long index, SMemberRef& out) const
{
    const std::size_t pos = m_pool.GetEntry(index);
    if (pos == CConstantPool::kNoEntry)
        return false;
    const std::uint8_t tag = m_pool.GetTag(pos);
    if (tag != CConstantPool::tagFieldref && tag != CConstantPool::tagMethodref &&
        tag != CConstantPool::tagInterfaceMethodref)
        return false;
    if (Entry(index, tag) == CConstantPool::kNoEntry)
        return false;
    out.isInterface = tag == CConstantPool::tagInterfaceMethodref;
    return ClassName(U2(pos + 1), out.owner) && NameAndType(U2(pos + 3), out.name, out.descriptor);
}

bool CPoolReader::Loadable(long index, SLoadable& out) const
{
    const std::size_t pos = m_pool.GetEntry(index);
    if (pos == CConstantPool::kNoEntry)
        return false;
    const std::uint8_t tag = m_pool.GetTag(pos);
    if (Entry(index, tag) == CConstantPool::kNoEntry)
        return false;
    switch (tag) {
    case CConstantPool::tagInteger:
        out.kind = SLoadable::kindInteger;
        out.bits = U4(pos + 1);
        return true;
    case CConstantPool::tagFloat:
        out.kind = SLoadable::kindFloat;
        out.bits = U4(pos + 1);
        return true;
    case CConstantPool::tagLong:
    case CConstantPool::tagDouble:
        out.kind = tag == CConstantPool::tagLong ? SLoadable::kindLong : SLoadable::kindDouble;
        out.bits = (std::uint64_t{U4(pos + 1)} << 32) | U4(pos + 5);
        return true;
    case CConstantPool::tagString:
        out.kind = SLoadable::kindString;
        return Utf8(U2(pos + 1), out.text);
    case CConstantPool::tagClass:
        out.kind = SLoadable::kindClass;
        return ClassName(index, out.text);
    default:
        out.kind = SLoadable::kindOther;
        return true;
    }
}

bool CPoolReader::InvokeDynamic(long index, std::uint16_t& bootstrap, std::string_view& name,
                                std::string_view& descriptor) const
{
    const std::size_t pos = Entry(index, CConstantPool::tagInvokeDynamic);
    if (pos == CConstantPool::kNoEntry)
        return false;
    bootstrap = U2(pos + 1);
    return NameAndType(U2(pos + 3), name, descriptor);
}

bool CPoolReader::MethodHandle(long index, SMethodHandle& out) const
{
    const std::size_t pos = Entry(index, CConstantPool::tagMethodHandle);
    if (pos == CConstantPool::kNoEntry)
        return false;
    out.kind = m_image[pos + 1];
    return Member(U2(pos + 2), out.member);
}

bool CPoolReader::MethodType(long index, std::string_view& descriptor) const
{
    const std::size_t pos = Entry(index, CConstantPool::tagMethodType);
    return pos != CConstantPool::kNoEntry && Utf8(U2(pos + 1), descriptor);
}
