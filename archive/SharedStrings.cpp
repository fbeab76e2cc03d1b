#include "SharedStrings.h"

#include "ByteCursor.h"

#include <array>
#include <string_view>

namespace {

// Constant tags as string sharing writes them: the class file's own, plus two
// for texts that live in the image's string table.
constexpr std::uint8_t kUtf8 = 1;
constexpr std::uint8_t kLong = 5;
constexpr std::uint8_t kDouble = 6;
constexpr std::uint8_t kSharedText = 23;        // one string-table offset
constexpr std::uint8_t kSharedDescriptor = 25;  // a descriptor with its class names apart

// The bytes after the tag of every other constant the format knows; 0 for an unknown tag.
constexpr std::array<std::uint8_t, 21> kConstantSizes = {
    0, 0, 0, 4, 4, 8, 8, 2, 2, 4, 4, 4, 4, 0, 0, 3, 2, 4, 4, 2, 2,
};

// An index as string sharing packs it. A first byte with its top bit clear
// starts a plain 4-byte big-endian number; with it set, bits 6-5 give the
// number's length in bytes (the first included) and bits 4-0 its top bits.
std::uint32_t ReadPackedIndex(CByteCursor& cursor)
{
    const std::uint8_t head = cursor.ReadU1();
    std::size_t length = 4;
    std::uint32_t value = head;
    if (head & 0x80) {
        length = (head >> 5) & 0x03;
        value = head & 0x1f;
    }
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 8) | cursor.ReadU1();
    return value;
}

class CRestorer
{
public:
    CRestorer(const CImageStrings& strings, std::uint64_t limit, std::vector<std::uint8_t>& out)
        : m_strings(strings), m_limit(limit), m_out(out)
    {
    }

    bool Run(std::span<const std::uint8_t> packed)
    {
        CByteCursor in(packed);
        // magic, minor and major version, then the constant count
        const auto head = in.ReadBytes(8);
        const std::uint16_t count = in.ReadU2();
        if (!in.Ok())
            return Broken(in, "the bytes end inside the class header");
        if (!Put(head) || !PutU2(count))
            return false;
        for (std::uint32_t i = 1; i < count; ++i) {
            m_constant = i;
            const std::uint8_t tag = in.ReadU1();
            switch (tag) {
            case kUtf8:
                PutText(in.ReadBytes(in.ReadU2()));
                break;
            case kSharedText:
                PutText(SharedBytes(ReadPackedIndex(in)));
                break;
            case kSharedDescriptor:
                PutDescriptor(in);
                break;
            default:
                if (!in.Ok())
                    break;
                if (tag >= kConstantSizes.size() || kConstantSizes[tag] == 0)
                    return Fail("constant " + std::to_string(i) + " has the unknown tag " + std::to_string(tag));
                if (Put({&tag, 1}))
                    Put(in.ReadBytes(kConstantSizes[tag]));
                // Long and Double take two pool slots; the second is unusable.
                if (tag == kLong || tag == kDouble)
                    ++i;
                break;
            }
            if (!m_reason.empty())
                return false;
            if (!in.Ok())
                return Broken(in, "the bytes end inside constant " + std::to_string(m_constant));
        }
        // Everything after the pool is stored as it was.
        return Put(in.ReadBytes(in.Size() - in.Pos()));
    }

    const std::string& Reason() const { return m_reason; }

private:
    // Failures are kept in m_reason, or left in the cursor when its bytes end.
    void PutDescriptor(CByteCursor& in)
    {
        const std::string_view shape = Shared(ReadPackedIndex(in));
        const std::uint32_t flowSize = ReadPackedIndex(in);
        CByteCursor flow(in.ReadBytes(flowSize));
        if (!in.Ok() || !m_reason.empty())
            return;
        // Each 'L' of the shape is followed by a package (empty for none) and a
        // class name, one string-table index each.
        std::string text;
        for (const char c : shape) {
            text += c;
            if (c != 'L')
                continue;
            if (flow.Pos() == flow.Size()) {
                Fail("constant " + std::to_string(m_constant) + " names fewer classes than its descriptor has");
                return;
            }
            const std::string_view package = Shared(ReadPackedIndex(flow));
            const std::string_view name = Shared(ReadPackedIndex(flow));
            if (!flow.Ok()) {
                Fail("constant " + std::to_string(m_constant) + " ends inside its class names");
                return;
            }
            if (!m_reason.empty())
                return;
            if (!package.empty()) {
                text += package;
                text += '/';
            }
            text += name;
            if (text.size() > 0xffff)
                break;
        }
        PutText({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }

    // The text at a string-table offset; empty, with the reason kept, when there is none.
    std::span<const std::uint8_t> SharedBytes(std::uint32_t offset)
    {
        const std::string_view text = Shared(offset);
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

    std::string_view Shared(std::uint32_t offset)
    {
        std::string_view text;
        if (!m_strings.At(offset, text) && m_reason.empty())
            Fail("constant " + std::to_string(m_constant) + " names the string at " + std::to_string(offset) +
                 ", outside the string table (" + std::to_string(m_strings.Size()) + " bytes)");
        return text;
    }

    bool PutText(std::span<const std::uint8_t> text)
    {
        if (!m_reason.empty())
            return false;
        if (text.size() > 0xffff)
            return Fail("constant " + std::to_string(m_constant) + " rebuilds a text over 65535 bytes");
        const std::uint8_t tag = kUtf8;
        return Put({&tag, 1}) && PutU2(static_cast<std::uint16_t>(text.size())) && Put(text);
    }

    bool PutU2(std::uint16_t value)
    {
        const std::array<std::uint8_t, 2> bytes = {static_cast<std::uint8_t>(value >> 8),
                                                   static_cast<std::uint8_t>(value)};
        return Put(bytes);
    }

    bool Put(std::span<const std::uint8_t> bytes)
    {
        if (bytes.size() > m_limit - m_out.size())
            return Fail("it restores to more than " + std::to_string(m_limit) + " bytes");
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
        return true;
    }

    bool Broken(const CByteCursor& in, std::string what)
    {
        return Fail(std::move(what) + " (byte " + std::to_string(in.FailPos()) + ")");
    }

    bool Fail(std::string reason)
    {
        if (m_reason.empty())
            m_reason = std::move(reason);
        return false;
    }

    const CImageStrings& m_strings;
    const std::uint64_t m_limit;
    std::vector<std::uint8_t>& m_out;
    std::uint32_t m_constant = 0;
    std::string m_reason;
};

} // namespace

bool RestoreSharedStrings(std::span<const std::uint8_t> packed, const CImageStrings& strings, std::uint64_t limit,
                          std::vector<std::uint8_t>& out, std::string* pReason)
{
    out.clear();
    CRestorer restorer(strings, limit, out);
    if (restorer.Run(packed))
        return true;
    if (pReason)
        *pReason = restorer.Reason();
    return false;
}
