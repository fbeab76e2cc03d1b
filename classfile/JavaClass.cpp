#include "JavaClass.h"

#include "ByteCursor.h"
#include "ClassNameCache.h"
#include "ConstantPool.h"
#include "Diagnostics.h"
#include "ReadFailure.h"
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

namespace {

// Files up to this size are read whole at once; larger ones show their first bytes first.
constexpr std::uint64_t kSmallFile = 1 << 20;

constexpr const char* kNoMemory = "not enough memory to read it";

// Names a place in the class structure, as cheaply as a pointer until it is put
// into words, which only a parse that stops has to do.
struct Place {
    const char* what;
    long index = -1;
    const char* item = nullptr;

    std::string Text() const
    {
        std::string text = what;
        if (index >= 0)
            text += " " + std::to_string(index);
        if (item)
            text += std::string(" ") + item;
        return text;
    }
};

} // namespace

bool CJavaClass::ReadImage(const CRegularFile& file, std::vector<std::uint8_t>& image, std::string* pReason)
{
    try {
        // A small file is read in one go, which costs less than two reads and no more memory.
        if (file.Size() <= kSmallFile) {
            if (!file.ReadAll(image, kSmallFile, pReason))
                return false;
        } else {
            image.resize(kHeadSize);
            std::size_t read = 0;
            if (!file.ReadAt(0, image.data(), kHeadSize, read, pReason))
                return false;
            image.resize(read);
        }
        if (CByteCursor(image).ReadU4() != kMagic) {
            // What is shown of a file that is no class file is its size, not its bytes.
            image.resize(std::min(image.size(), kHeadSize));
            return true;
        }
        if (image.size() < file.Size()) {
            if (file.Size() > kMaxImage)
                return FailWithError(pReason, EFBIG);
            return file.ReadAll(image, kMaxImage, pReason);
        }
        return true;
    } catch (const std::bad_alloc&) {
        image.clear();
        return Fail(pReason, kNoMemory);
    }
}

bool CJavaClass::LoadImage(const std::string& path, std::string* pReason)
{
    ForgetDecoded();
    m_image.clear();
    m_image.shrink_to_fit();
    m_fileSize = 0;

    // Only a regular file has a length to read: a directory, a pipe or a device is refused.
    CRegularFile file;
    std::vector<std::uint8_t> bytes;
    if (!file.Open(path, pReason) || !ReadImage(file, bytes, pReason))
        return false;
    // The file may have shrunk since it was sized; the image is what could be read.
    if (!LoadBuffer(std::move(bytes), file.Size()))
        return FailWithError(pReason, EFBIG);
    return true;
}

bool CJavaClass::LoadBuffer(std::vector<std::uint8_t> bytes)
{
    const std::uint64_t size = bytes.size();
    return LoadBuffer(std::move(bytes), size);
}

bool CJavaClass::LoadBuffer(std::vector<std::uint8_t> bytes, std::uint64_t fileSize)
{
    if (fileSize > kMaxImage || bytes.size() > fileSize)
        return false;
    ForgetDecoded();
    m_image = std::move(bytes);
    m_fileSize = static_cast<std::int32_t>(fileSize);
    return true;
}

std::uint16_t CJavaClass::ReadU2(std::size_t pos) const
{
    return CByteCursor(m_image, pos).ReadU2();
}

std::uint32_t CJavaClass::ReadU4(std::size_t pos) const
{
    return CByteCursor(m_image, pos).ReadU4();
}

bool CJavaClass::HasMagic() const
{
    return m_image.size() >= 4 && ReadU4(0) == kMagic;
}

// One walk of the layout in the format's order: it decodes the record's fields
// and records the pool's index and where every attribute lies. Each step is
// false when it stopped the parse; the record says where and why.
class CJavaClass::CParser
{
public:
    explicit CParser(CJavaClass& record)
        : m_record(record), m_layout(record.m_layout), m_pool(record.m_layout.pool), m_cur(record.m_image)
    {
    }

    void Run()
    {
        if (m_cur.ReadU4() != kMagic)
            return;
        if (!ReadVersion() || !ReadPool() || !ReadClassNames() || !ReadInterfaces() || !ReadMembers(kindField) ||
            !ReadMembers(kindMethod))
            return;
        m_layout.classTableReached = true;
        ReadAttributes({"the class"}, m_layout.classTable);
    }

private:
    void Stop(std::size_t offset, std::string reason)
    {
        m_record.m_bStoppedEarly = true;
        m_record.m_stopOffset = offset;
        m_record.m_stopReason = std::move(reason);
    }

    // True (and the record says where) when the last read ran past the image.
    bool RanOut(const Place& place)
    {
        if (m_cur.Ok())
            return false;
        Stop(m_cur.FailPos(), "the file ends inside " + place.Text());
        return true;
    }

    bool ReadVersion()
    {
        const std::uint16_t minor = m_cur.ReadU2();
        const std::uint16_t major = m_cur.ReadU2();
        if (RanOut({"the version"}))
            return false;
        m_record.m_minorVersion = minor;
        m_record.m_majorVersion = major;
        return true;
    }

    bool ReadPool()
    {
        const std::uint16_t poolCount = m_cur.ReadU2();
        if (RanOut({"the constant pool count"}))
            return false;
        const CConstantPool::SWalk walk = m_pool.Walk(m_cur.Pos(), poolCount);
        if (!walk.ok) {
            // What lies before the entry it stopped at can still be searched.
            m_pool.KeepFirst(walk.index);
            const std::string constant = "constant " + std::to_string(walk.index);
            if (walk.unknownTag) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(m_pool.GetTag(walk.pos)));
                Stop(walk.pos, constant + " has the unknown tag 0x" + hex);
            } else {
                Stop(walk.pos, "the file ends inside " + constant);
            }
            return false;
        }
        m_layout.poolIndexed = true;
        m_cur.Skip(walk.pos - m_cur.Pos());
        return true;
    }

    // The access flags, this_class and super_class.
    bool ReadClassNames()
    {
        const std::uint16_t access = m_cur.ReadU2();
        if (RanOut({"the class access flags"}))
            return false;
        // For classes 0x0020 is ACC_SUPER, which must not read as "synchronized".
        m_record.m_accessFlags = access & 0xFFDFu;

        const std::uint16_t thisIndex = m_cur.ReadU2();
        if (RanOut({"the this_class index"}))
            return false;
        LookUpClassName(thisIndex);
        m_record.m_thisName = m_scratch;

        const std::uint16_t superIndex = m_cur.ReadU2();
        if (RanOut({"the super_class index"}))
            return false;
        LookUpClassName(superIndex);
        // Index 0 means no super class (java.lang.Object, module-info).
        m_record.m_superName = superIndex == 0 ? std::string() : std::string(m_scratch);
        return true;
    }

    bool ReadInterfaces()
    {
        const std::uint16_t count = m_cur.ReadU2();
        if (RanOut({"the interface count"}))
            return false;
        m_record.m_interfaces.reserve(std::min<std::size_t>(count, (m_cur.Size() - m_cur.Pos()) / 2));
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint16_t index = m_cur.ReadU2();
            if (RanOut({"interface", static_cast<long>(i), "index"}))
                return false;
            LookUpClassName(index);
            m_record.m_interfaces.emplace_back(m_scratch);
        }
        return true;
    }

    bool ReadMembers(MemberKind kind)
    {
        const char* what = kind == kindField ? "field" : "method";
        const std::uint16_t count = m_cur.ReadU2();
        if (RanOut({kind == kindField ? "the field count" : "the method count"}))
            return false;
        if (kind == kindMethod)
            CDiagnostics::Printf("Methods = %d\n", static_cast<int>(count));
        // A member takes at least 8 bytes, so a hostile count cannot reserve more than the image holds.
        const std::size_t room = std::min<std::size_t>(count, (m_cur.Size() - m_cur.Pos()) / 8);
        m_record.m_members.reserve(m_record.m_members.size() + room);
        m_layout.memberTables.reserve(m_layout.memberTables.size() + room);
        // Most members have one or two attributes; an attribute takes at least 6 bytes.
        m_layout.attributes.reserve(m_layout.attributes.size() +
                                    std::min<std::size_t>(2 * room, (m_cur.Size() - m_cur.Pos()) / 6));
        for (std::size_t i = 0; i < count; ++i) {
            const long n = static_cast<long>(i);
            const std::uint16_t flags = m_cur.ReadU2();
            const std::uint16_t nameIndex = m_cur.ReadU2();
            if (RanOut({what, n, "header"}))
                return false;
            m_pool.GetUtf8View(nameIndex, m_scratch);
            const std::string_view name = m_scratch;
            if (kind == kindMethod && CDiagnostics::Enabled())
                CDiagnostics::WriteText("Method = ", name, "");
            const std::uint16_t descriptorIndex = m_cur.ReadU2();
            if (RanOut({what, n, "descriptor index"}))
                return false;
            m_pool.GetUtf8View(descriptorIndex, m_scratch);
            m_record.m_members.emplace_back(kind, name, flags, m_scratch);
            if (!ReadAttributes({what, n}, m_layout.memberTables.emplace_back()))
                return false;
        }
        return true;
    }

    // Steps over the attribute table of a member or of the class, recording where
    // each attribute lies in table.
    bool ReadAttributes(const Place& owner, SClassLayout::Range& table)
    {
        table.first = table.second = static_cast<std::uint32_t>(m_layout.attributes.size());
        const std::uint16_t count = m_cur.ReadU2();
        if (!m_cur.Ok()) {
            Stop(m_cur.FailPos(), "the file ends inside the attribute count of " + owner.Text());
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t pos = m_cur.Pos();
            if (!m_cur.Fits(pos, 6)) {
                Stop(pos, "the file ends inside attribute " + std::to_string(i) + " of " + owner.Text());
                return false;
            }
            // Its kind is not used; only its diagnostics are, when anyone listens.
            if (CDiagnostics::Enabled())
                ClassifyAttribute(pos);
            const std::uint16_t nameIndex = m_cur.ReadU2();
            const std::uint32_t length = m_cur.ReadU4();
            const std::size_t offset = m_cur.Pos();
            if (!m_cur.Skip(length)) {
                Stop(pos, "attribute " + std::to_string(i) + " of " + owner.Text() + " runs past the end of the file");
                return false;
            }
            SAttribute& attribute = m_layout.attributes.emplace_back();
            m_pool.Utf8View(m_pool.GetEntry(nameIndex), attribute.name);
            attribute.offset = static_cast<std::uint32_t>(offset);
            attribute.length = length;
            table.second = static_cast<std::uint32_t>(m_layout.attributes.size());
        }
        return true;
    }

    AttributeKind ClassifyAttribute(std::size_t pos) const
    {
        const std::uint16_t index = CByteCursor(m_record.m_image, pos).ReadU2();
        const std::size_t entry = m_pool.GetEntry(index);
        if (entry == CConstantPool::kNoEntry || m_pool.GetTag(entry) != CConstantPool::tagUtf8)
            return attrUnknown;
        // Compared in place: copying every attribute name would cost an allocation per member.
        std::string_view name;
        if (!m_pool.GetUtf8View(index, name))
            return attrUnknown;

        static constexpr struct {
            std::string_view name;
            AttributeKind kind;
        } kKnown[] = {
            {"Code", attrCode},
            {"SourceFile", attrSourceFile},
            {"ConstantValue", attrConstantValue},
            {"Exceptions", attrExceptions},
            {"LineNumberTable", attrLineNumberTable},
            {"LocalVariableTable", attrLocalVariableTable},
        };
        for (const auto& known : kKnown)
            if (name == known.name)
                return known.kind;

        if (CDiagnostics::Enabled())
            CDiagnostics::WriteText("Unknown attribute \"", name, "\"\n");
        return attrUnknown;
    }

    // Every name lookup writes the scratch text, and only when it succeeds: after a
    // failed lookup whoever takes it gets the previous one. It refers into the image,
    // or into m_texts for a class name, so nothing is copied per member.
    void LookUpClassName(long index)
    {
        const std::size_t namePos = m_pool.ClassNamePos(index);
        // Without diagnostics a name made before needs no second look (with them, each lookup has its lines).
        if (namePos != CConstantPool::kNoEntry && !CDiagnostics::Enabled())
            if (const std::string_view* known = m_classNames.Find(namePos)) {
                m_scratch = *known;
                return;
            }
        // A failed lookup may still rewrite the previous text in place, so it works on a copy.
        std::string dotted(m_scratch);
        if (!m_pool.GetClassName(index, dotted)) {
            if (dotted != m_scratch)
                m_scratch = m_record.m_texts.emplace_front(std::move(dotted));
            return;
        }
        if (const std::string_view* known = m_classNames.Find(namePos)) {
            m_scratch = *known;
            return;
        }
        m_scratch = m_record.m_texts.emplace_front(std::move(dotted));
        m_classNames.Add(namePos, m_scratch);
    }

    CJavaClass& m_record;
    SClassLayout& m_layout;
    CConstantPool& m_pool;
    CByteCursor m_cur;
    CClassNameCache m_classNames;
    std::string_view m_scratch;
};

void CJavaClass::Parse()
{
    // A record parsed twice holds one class, not two.
    ForgetDecoded();
    m_layout.pool = CConstantPool(m_image);
    CParser(*this).Run();
}
