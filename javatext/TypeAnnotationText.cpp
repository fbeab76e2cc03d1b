/*
 * Reads the type annotation attributes of a class, field or method into entries that hold both the
 * raw target and the annotation's finished text. For each annotation, a reader takes the raw form
 * from the attribute, ResolveAnnotation replaces its constant pool indexes with names and values,
 * and the result is written out as text. An annotation that can't be read or resolved is reported
 * as a problem with its position in the image, and the entries finished before it are kept.
 */
#include "TypeAnnotationText.h"

#include "ByteCursor.h"
#include "ConstantPool.h"
#include "ValueText.h"

namespace {

// Follows constant pool indexes for one annotation. Annotation and Value call each other, since an
// element's value can itself be an annotation or an array of values.
class CResolver
{
public:
    CResolver(const CConstantPool& pool, std::span<const std::uint8_t> image) : m_pool(pool), m_image(image) {}

    // Stops at the first index that doesn't resolve and may leave out half filled, so out is of
    // use only after true. Names in it are views and last no longer than the text they point to.
    bool Annotation(const SRawAnnotation& raw, SAnnotation& out)
    {
        if (!Utf8(raw.typeIndex, out.type))
            return false;
        for (const SRawElement& element : raw.elements) {
            SElement& resolved = out.elements.emplace_back();
            if (!Utf8(element.nameIndex, resolved.name) || !Value(element.value, resolved.value))
                return false;
        }
        return true;
    }

private:
    bool Utf8(std::uint16_t index, std::string_view& out) const { return m_pool.Utf8View(m_pool.GetEntry(index), out); }
    // The entry at index when it has tag.
    bool Entry(std::uint16_t index, std::uint8_t tag, CByteCursor& at) const
    {
        const std::size_t pos = m_pool.GetEntry(index);
        if (pos == CConstantPool::kNoEntry || m_pool.GetTag(pos) != tag)
            return false;
        // The entry begins with its tag byte, so its data starts one byte further on.
        at = CByteCursor(m_image, pos + 1);
        return true;
    }

    bool Value(const SRawElementValue& raw, SElementValue& out)
    {
        out.tag = raw.tag;
        CByteCursor at;
        switch (raw.tag) {
        // These five types share the Integer entry; out.tag keeps them apart, so that the same
        // bits can stand for a char or a boolean.
        case 'B': case 'C': case 'I': case 'S': case 'Z':
            out.constant.kind = SConstant::kindInteger;
            if (!Entry(raw.index, CConstantPool::tagInteger, at))
                return false;
            out.constant.bits = at.ReadU4();
            return true;
        case 'F':
            out.constant.kind = SConstant::kindFloat;
            if (!Entry(raw.index, CConstantPool::tagFloat, at))
                return false;
            // The bits are kept as stored, with no conversion to a floating-point value.
            out.constant.bits = at.ReadU4();
            return true;
        case 'J':
        case 'D': {
            out.constant.kind = raw.tag == 'J' ? SConstant::kindLong : SConstant::kindDouble;
            if (!Entry(raw.index, raw.tag == 'J' ? CConstantPool::tagLong : CConstantPool::tagDouble, at))
                return false;
            // The high half is stored first and is read in a statement of its own, which fixes the
            // order of the two reads. Halves of 1 and 2 give 0x100000002.
            const std::uint64_t high = at.ReadU4();
            out.constant.bits = (high << 32) | at.ReadU4();
            return true;
        }
        case 's':
            out.constant.kind = SConstant::kindString;
            // A string element's index leads straight to the Utf8 text, not to a String entry.
            return Utf8(raw.index, out.constant.text);
        case 'e':
            return Utf8(raw.index, out.type) && Utf8(raw.nameIndex, out.name);
        case 'c':
            return Utf8(raw.index, out.type);
        case '@':
            // The empty test comes first because front() needs an element.
            return !raw.nested.empty() && Annotation(raw.nested.front(), out.nested.emplace_back());
        case '[':
            // An empty array is valid and resolves to no values; one bad value refuses the whole
            // array.
            for (const SRawElementValue& value : raw.values)
                if (!Value(value, out.values.emplace_back()))
                    return false;
            return true;
        default:
            return false;
        }
    }

    const CConstantPool& m_pool;
    std::span<const std::uint8_t> m_image;
};

} // namespace

bool ResolveAnnotation(const SRawAnnotation& raw, const CConstantPool& pool, std::span<const std::uint8_t> image,
                       SAnnotation& out)
{
    return CResolver(pool, image).Annotation(raw, out);
}

// The position in the table is the step's kind, the same numbers that the signature parser puts on
// its path: 0 for an array up to 3 for a type argument. Other kinds give "?".
std::string_view PathStepName(std::uint8_t kind)
{
    static constexpr std::string_view kNames[] = {"ARRAY", "INNER_TYPE", "WILDCARD", "TYPE_ARGUMENT"};
    return kind < 4 ? kNames[kind] : std::string_view("?");
}

std::vector<STypeAnnotationText> ReadTypeAnnotations(std::span<const std::uint8_t> image, const CConstantPool& pool,
                                                     std::span<const SAttribute> attributes, const std::string& owner,
                                                     std::vector<SProblem>& problems)
{
    std::vector<STypeAnnotationText> out;
    // Two passes put the visible annotations before the invisible ones, whatever the order of the
    // attributes.
    for (const bool visible : {true, false}) {
        const std::string_view name = visible ? "RuntimeVisibleTypeAnnotations" : "RuntimeInvisibleTypeAnnotations";
        for (const SAttribute& attribute : attributes) {
            if (attribute.name != name)
                continue;
            // The cursor sees only the attribute's own bytes, so a read can't run on into what
            // follows. Its positions count from the attribute's start, which is why
            // attribute.offset is added in the problems below.
            CByteCursor cur(image.subspan(attribute.offset, attribute.length));
            const std::uint16_t count = cur.ReadU2();
            CTypeAnnotationReader reader(cur);
            bool faulted = false;
            for (std::uint16_t i = 0; cur.Ok() && i < count; ++i) {
                const std::size_t start = cur.Pos();
                STypeAnnotationText& text = out.emplace_back();
                if (!reader.Read(text.raw)) {
                    // The entry was added before reading, so it is taken off again; text must not
                    // be used after that. The rest of this attribute is skipped, since the start
                    // of the next annotation is known only after a complete read.
                    out.pop_back();
                    problems.push_back({attribute.offset + start, owner + ": " + std::string(name) + ": type annotation " +
                                                                      std::to_string(i) + " " + reader.Reason()});
                    faulted = true;
                    break;
                }
                text.visible = visible;
                text.targetType = text.raw.targetType;
                text.target = STypeAnnotation::TargetName(text.raw.targetType);
                text.targetInfo = text.raw.TargetFields();
                if (STypeAnnotation::InfoOf(text.raw.targetType) == STypeAnnotation::Info::localVariable)
                    text.locals = text.raw.locals;
                text.path = text.raw.path;
                SAnnotation resolved;
                // Takes the whole image, not the attribute's part, because constant pool entries
                // are found by their position in the image.
                if (!ResolveAnnotation(text.raw.annotation, pool, image, resolved)) {
                    out.pop_back();
                    problems.push_back({attribute.offset + start, owner + ": " + std::string(name) + ": type annotation " +
                                                                      std::to_string(i) + " names an entry of the wrong kind"});
                    faulted = true;
                    break;
                }
                // Turns the resolved views into text that the entry keeps, before resolved goes
                // out of scope.
                AppendAnnotationText(text.annotation, resolved);
            }
            // Catches an attribute too short for its count, where the loop doesn't run at all. The
            // faulted flag keeps a failure that was already reported from being reported twice.
            if (!cur.Ok() && !faulted)
                problems.push_back({attribute.offset + cur.FailPos(),
                                    owner + ": " + std::string(name) + ": runs past the end of the attribute"});
        }
    }
    return out;
}
