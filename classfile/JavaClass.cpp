#include "JavaClass.h"

#include "ByteCursor.h"
#include "ClassNameCache.h"
#include "ConstantPool.h"
#include "Diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <new>

namespace {

constexpr std::uint64_t kMaxImage = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool Fail(std::string* pReason, int error)
{
    if (pReason)
        *pReason = std::strerror(error);
    return false;
}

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

bool CJavaClass::LoadImage(const std::string& path, std::string* pReason)
{
    ForgetDecoded();
    m_image.clear();
    m_image.shrink_to_fit();
    m_fileSize = 0;

    // Only a regular file has a length to read; a directory or a pipe is refused,
    // and before it is opened, since opening a named pipe waits for a writer.
    std::error_code ec;
    const std::uint64_t length = std::filesystem::file_size(path, ec);
    if (ec == std::errc::not_supported) {
        if (pReason)
            *pReason = "Not a regular file";
        return false;
    }
    if (ec)
        return Fail(pReason, ec.value());
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Fail(pReason, errno);
    // The file is read straight into the image: no stream buffer.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);

    try {
        // The magic first: a large file that is no class file is not read whole.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::uint64_t>(length, 4)));
        std::size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
        bytes.resize(read);
        if (read == 4 && CByteCursor(bytes).ReadU4() == kMagic) {
            if (length > kMaxImage)
                return Fail(pReason, EFBIG);
            bytes.resize(static_cast<std::size_t>(length));
            // The file may have shrunk since it was sized; the image is what could be read.
            read += std::fread(bytes.data() + read, 1, bytes.size() - read, file.get());
            bytes.resize(read);
        }
        if (std::ferror(file.get()))
            return Fail(pReason, errno ? errno : EIO);
        return LoadBuffer(std::move(bytes), std::max<std::uint64_t>(length, read));
    } catch (const std::bad_alloc&) {
        if (pReason)
            *pReason = "not enough memory to read it";
        return false;
    }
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

void CJavaClass::Stop(std::size_t offset, std::string reason)
{
    m_bStoppedEarly = true;
    m_stopOffset = offset;
    m_stopReason = std::move(reason);
}

CJavaClass::AttributeKind CJavaClass::ClassifyAttribute(const CConstantPool& pool, std::size_t pos) const
{
    const std::uint16_t index = ReadU2(pos);
    const std::size_t entry = pool.GetEntry(index);
    if (entry == CConstantPool::kNoEntry || pool.GetTag(entry) != CConstantPool::tagUtf8)
        return attrUnknown;
    // Compared in place: copying every attribute name would cost an allocation per member.
    std::string_view name;
    if (!pool.GetUtf8View(index, name))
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

std::string_view CJavaClass::LookUpClassName(const CConstantPool& pool, CClassNameCache& cache, long index,
                                             std::string_view previous)
{
    const std::size_t namePos = pool.ClassNamePos(index);
    // Without diagnostics a name made before needs no second look (with them, each lookup has its lines).
    if (namePos != CConstantPool::kNoEntry && !CDiagnostics::Enabled())
        if (const std::string_view* known = cache.Find(namePos))
            return *known;
    // A failed lookup may still rewrite the previous text in place, so it works on a copy.
    std::string dotted(previous);
    if (!pool.GetClassName(index, dotted))
        return dotted == previous ? previous : m_texts.emplace_front(std::move(dotted));
    if (const std::string_view* known = cache.Find(namePos))
        return *known;
    const std::string_view text = m_texts.emplace_front(std::move(dotted));
    cache.Add(namePos, text);
    return text;
}

void CJavaClass::Parse()
{
    // A record parsed twice holds one class, not two.
    ForgetDecoded();
    CByteCursor cur(m_image);
    CConstantPool pool(m_image);
    CClassNameCache classNames;
    // Every name lookup writes here, and only when it succeeds: after a failed
    // lookup whoever takes the scratch text gets the previous one. It refers into
    // the image, or into m_texts for a class name, so nothing is copied per member.
    std::string_view scratch;
    auto lookUpClassName = [&](long index) { scratch = LookUpClassName(pool, classNames, index, scratch); };

    // True (and the record says where) when the last read ran past the image.
    auto ranOut = [&](const Place& place) {
        if (cur.Ok())
            return false;
        Stop(cur.FailPos(), "the file ends inside " + place.Text());
        return true;
    };

    if (cur.ReadU4() != kMagic)
        return;

    const std::uint16_t minor = cur.ReadU2();
    const std::uint16_t major = cur.ReadU2();
    if (ranOut({"the version"}))
        return;
    m_minorVersion = minor;
    m_majorVersion = major;

    const std::uint16_t poolCount = cur.ReadU2();
    if (ranOut({"the constant pool count"}))
        return;
    const CConstantPool::SWalk walk = pool.Walk(cur.Pos(), poolCount);
    if (!walk.ok) {
        const std::string constant = "constant " + std::to_string(walk.index);
        if (walk.unknownTag) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(pool.GetTag(walk.pos)));
            Stop(walk.pos, constant + " has the unknown tag 0x" + hex);
        } else {
            Stop(walk.pos, "the file ends inside " + constant);
        }
        return;
    }
    cur.Skip(walk.pos - cur.Pos());

    const std::uint16_t access = cur.ReadU2();
    if (ranOut({"the class access flags"}))
        return;
    // For classes 0x0020 is ACC_SUPER, which must not read as "synchronized".
    m_accessFlags = access & 0xFFDFu;

    const std::uint16_t thisIndex = cur.ReadU2();
    if (ranOut({"the this_class index"}))
        return;
    lookUpClassName(thisIndex);
    m_thisName = scratch;

    const std::uint16_t superIndex = cur.ReadU2();
    if (ranOut({"the super_class index"}))
        return;
    lookUpClassName(superIndex);
    // Index 0 means no super class (java.lang.Object, module-info).
    m_superName = superIndex == 0 ? std::string() : std::string(scratch);

    const std::uint16_t interfaceCount = cur.ReadU2();
    if (ranOut({"the interface count"}))
        return;
    m_interfaces.reserve(std::min<std::size_t>(interfaceCount, (cur.Size() - cur.Pos()) / 2));
    for (std::size_t i = 0; i < interfaceCount; ++i) {
        const std::uint16_t index = cur.ReadU2();
        if (ranOut({"interface", static_cast<long>(i), "index"}))
            return;
        lookUpClassName(index);
        m_interfaces.emplace_back(scratch);
    }

    // Skips the attribute table of a member or of the class; false when it stopped the parse.
    auto skipAttributes = [&](const Place& owner) {
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Ok()) {
            Stop(cur.FailPos(), "the file ends inside the attribute count of " + owner.Text());
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t pos = cur.Pos();
            if (!cur.Fits(pos, 6)) {
                Stop(pos, "the file ends inside attribute " + std::to_string(i) + " of " + owner.Text());
                return false;
            }
            // Its kind is not used; only its diagnostics are, when anyone listens.
            if (CDiagnostics::Enabled())
                ClassifyAttribute(pool, pos);
            cur.Skip(2);
            const std::uint32_t length = cur.ReadU4();
            if (!cur.Skip(length)) {
                Stop(pos, "attribute " + std::to_string(i) + " of " + owner.Text() + " runs past the end of the file");
                return false;
            }
        }
        return true;
    };

    auto readMembers = [&](MemberKind kind) {
        const char* what = kind == kindField ? "field" : "method";
        const std::uint16_t count = cur.ReadU2();
        if (ranOut({kind == kindField ? "the field count" : "the method count"}))
            return false;
        if (kind == kindMethod)
            CDiagnostics::Printf("Methods = %d\n", static_cast<int>(count));
        // A member takes at least 8 bytes, so a hostile count cannot reserve more than the image holds.
        m_members.reserve(m_members.size() + std::min<std::size_t>(count, (cur.Size() - cur.Pos()) / 8));
        for (std::size_t i = 0; i < count; ++i) {
            const long n = static_cast<long>(i);
            const std::uint16_t flags = cur.ReadU2();
            const std::uint16_t nameIndex = cur.ReadU2();
            if (ranOut({what, n, "header"}))
                return false;
            pool.GetUtf8View(nameIndex, scratch);
            const std::string_view name = scratch;
            if (kind == kindMethod && CDiagnostics::Enabled())
                CDiagnostics::WriteText("Method = ", name, "");
            const std::uint16_t descriptorIndex = cur.ReadU2();
            if (ranOut({what, n, "descriptor index"}))
                return false;
            pool.GetUtf8View(descriptorIndex, scratch);
            m_members.emplace_back(kind, name, flags, scratch);
            if (!skipAttributes({what, n}))
                return false;
        }
        return true;
    };

    if (!readMembers(kindField) || !readMembers(kindMethod))
        return;
    skipAttributes({"the class"});
}
