/*
 * Decodes the attributes of a class and its members into plain structures, working from the places
 * the attribute index gives. For each table, ReadTable matches names to kinds, puts a bounded
 * CReader on the first attribute of each kind and hands it to a dispatcher, which picks the
 * function that knows the layout. Those functions read straight through and leave faults in the
 * reader. ReadInto then asks Finish whether the result may be stored, so a malformed attribute
 * costs only itself and a line in m_problems. Members are read before the class, and problems are
 * listed in that order. Texts are views into the image, so the results must not outlive the
 * record.
 */
#include "ClassAttributes.h"

#include "ByteCursor.h"
#include "ConstantPool.h"
#include "JavaClass.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace {

// Reads one attribute through a cursor that ends where the attribute ends. The
// first fault (a read past the end, an index naming the wrong entry) sticks; the
// caller keeps what was read only when Finish says there was none.
class CReader
{
public:
    // The attribute's range must lie inside the image, because subspan does not check it; the
    // index lists only attributes that Parse found to fit. Cursor positions count from the
    // attribute's first byte, not from the image's.
    CReader(const CConstantPool& pool, std::span<const std::uint8_t> image, const SAttribute& attribute,
            const SOwner& owner)
        : m_pool(pool), m_cur(image.subspan(attribute.offset, attribute.length)),
          m_attribute(attribute), m_owner(owner)
    {
    }

    std::uint8_t U1() { return m_cur.ReadU1(); }
    std::uint16_t U2() { return m_cur.ReadU2(); }
    std::uint32_t U4() { return m_cur.ReadU4(); }
    // Joins the two kinds of fault: a read past the end, held by the cursor, and a wrong value,
    // held by m_bad. A wrong value does not stop the cursor, so every loop over a stored count has
    // to test this itself.
    bool Ok() const { return m_cur.Ok() && !m_bad; }
    // How many items of at least itemSize bytes a count may reserve: no more than are left.
    std::size_t Room(std::size_t count, std::size_t itemSize) const
    {
        // Caps only the reservation, not the loop: a count of 65535 with 10 bytes left and items
        // of 2 bytes reserves 5. Pos never exceeds Size, so the subtraction cannot wrap. Callers
        // pass a lower bound for the stored size of an item, which must not be 0.
        return std::min(count, (m_cur.Size() - m_cur.Pos()) / itemSize);
    }

    // Reads a u2 pool index and the text it names; 0 gives empty text when optional.
    std::string_view Utf8(const char* what, bool optional = false) { return Text(what, CConstantPool::tagUtf8, optional); }
    std::string_view ClassName(const char* what, bool optional = false) { return Text(what, CConstantPool::tagClass, optional); }
    std::string_view ModuleName(const char* what) { return Text(what, CConstantPool::tagModule, false); }
    std::string_view PackageName(const char* what) { return Text(what, CConstantPool::tagPackage, false); }

    // A NameAndType's name and descriptor.
    void NameAndType(const char* what, std::string_view& name, std::string_view& descriptor, bool optional)
    {
        // Taken before the index is read, so that a problem points at the index itself and not at
        // the bytes after it.
        const std::size_t pos = m_cur.Pos();
        const std::uint16_t index = Index(what, CConstantPool::tagNameAndType, optional);
        // Either an allowed 0 or a fault already recorded by Index; name and descriptor keep what
        // the caller had in them.
        if (index == 0)
            return;
        const CConstantPool::SNameAndType nameAndType = m_pool.NameAndType(index);
        if (!m_pool.Utf8(nameAndType.nameIndex, name) || !m_pool.Utf8(nameAndType.descriptorIndex, descriptor))
            Bad(pos, std::string(what) + " names a NameAndType without Utf8 texts");
    }

    // A constant of the kind tag names: I (Integer), J, F, D, S (a String entry), s (a Utf8 text).
    SConstant Constant(const char* what, char kind)
    {
        // Starts as kindInteger with bits 0, which matches the Integer tag below, so 'I' needs no
        // case of its own in the switch.
        SConstant constant;
        const std::size_t pos = m_cur.Pos();
        // The tag is what the pool entry must carry and constant.kind is what the caller sees.
        // They differ for texts: 'S' expects a String entry and 's' a Utf8 entry, yet both give
        // kindString.
        std::uint8_t tag = CConstantPool::tagInteger;
        switch (kind) {
        case 'J': tag = CConstantPool::tagLong; constant.kind = SConstant::kindLong; break;
        case 'F': tag = CConstantPool::tagFloat; constant.kind = SConstant::kindFloat; break;
        case 'D': tag = CConstantPool::tagDouble; constant.kind = SConstant::kindDouble; break;
        case 'S': tag = CConstantPool::tagString; constant.kind = SConstant::kindString; break;
        case 's': tag = CConstantPool::tagUtf8; constant.kind = SConstant::kindString; break;
        default: break;
        }
        // Never optional: a constant with index 0 is a fault. The constant returned after a fault
        // is a placeholder that ReadInto drops.
        const std::uint16_t index = Index(what, tag, false);
        if (index == 0)
            return constant;
        switch (tag) {
        case CConstantPool::tagUtf8:
            m_pool.Utf8(index, constant.text);
            break;
        case CConstantPool::tagString:
            // A String entry holds no text, only the index of a Utf8 entry, so this takes one step
            // more than the Utf8 case and can fail although the tag was right.
            if (!m_pool.NamedUtf8(index, constant.text))
                Bad(pos, std::string(what) + " names a String without a Utf8 text");
            break;
        case CConstantPool::tagLong:
        case CConstantPool::tagDouble:
            // Long and Double share the raw 64 bits; constant.kind tells the user how to interpret
            // them. Integer and Float do the same with 32 bits in the default case.
            constant.bits = m_pool.Bits64(index);
            break;
        default:
            constant.bits = m_pool.Bits32(index);
            break;
        }
        return constant;
    }

    // A malformed value at pos (relative to the attribute).
    void Bad(std::size_t pos, std::string reason)
    {
        // Keeps the first reason only. Once the cursor has failed, reads return 0, so a complaint
        // about such a value would describe no stored data and is not recorded.
        if (!m_bad && m_cur.Ok()) {
            m_bad = true;
            m_badPos = pos;
            m_badReason = std::move(reason);
        }
    }
    std::size_t Pos() const { return m_cur.Pos(); }
    // The result can be ignored here: a skip past the end leaves the cursor failed, which Ok and
    // Finish both see.
    void Skip(std::size_t n) { m_cur.Skip(n); }

    // True when the attribute was read without a fault; else the fault is recorded.
    // Bytes left over are recorded too, but what was read is kept.
    bool Finish(std::vector<SProblem>& problems) const
    {
        // Made only for a problem: almost every attribute has none.
        const auto where = [&] { return "attribute " + std::string(m_attribute.name) + " of " + m_owner.Text(); };
        if (!m_cur.Ok()) {
            // Adds the attribute's offset to get a place in the image: an attribute at offset 500
            // whose failed read began at byte 6 is reported at 506.
            problems.push_back({m_attribute.offset + m_cur.FailPos(), where() + " ends inside its data"});
            return false;
        }
        if (m_bad) {
            problems.push_back({m_attribute.offset + m_badPos, where() + ": " + m_badReason});
            return false;
        }
        // Reached only without a fault. Since this adds a problem and still returns true, Finish
        // must be called once per attribute, after the last read, or the same bytes would be
        // reported again.
        if (m_cur.Pos() != m_cur.Size())
            problems.push_back({m_attribute.offset + m_cur.Pos(), where() + " has " +
                                                                      std::to_string(m_cur.Size() - m_cur.Pos()) +
                                                                      " bytes after its data"});
        return true;
    }

private:
    // Reads a u2 index; it when its entry's tag is tag, else 0 (a fault unless the
    // index is 0 and optional).
    std::uint16_t Index(const char* what, std::uint8_t tag, bool optional)
    {
        const std::size_t pos = m_cur.Pos();
        const std::uint16_t index = U2();
        // After a short read the index is only the 0 of the failed read, so its tag is not looked
        // up and the cursor's own failure remains the one reported.
        if (!m_cur.Ok() || (optional && index == 0))
            return 0;
        // This check lets callers fetch the entry by its kind afterwards. It also gives 0 a single
        // meaning for them: there is no entry to look up.
        if (m_pool.TagOf(index) != tag) {
            Bad(pos, std::string(what) + " index " + std::to_string(index) + " names no " + TagName(tag) + " entry");
            return 0;
        }
        return index;
    }

    // The text an entry of tag names: a Utf8 itself, or the Utf8 behind a Class, Module or Package.
    std::string_view Text(const char* what, std::uint8_t tag, bool optional)
    {
        const std::size_t pos = m_cur.Pos();
        const std::uint16_t index = Index(what, tag, optional);
        std::string_view text;
        if (index == 0)
            return text;
        // A Utf8 entry is the text; a Class, Module or Package entry holds the index of one, which
        // NamedUtf8 follows. That second step can fail even when the tag matched.
        const bool found = tag == CConstantPool::tagUtf8 ? m_pool.Utf8(index, text) : m_pool.NamedUtf8(index, text);
        if (!found)
            Bad(pos, std::string(what) + " names a " + TagName(tag) + " entry without a Utf8 text");
        return text;
    }

    // Used only for wording problems. The default fits the sentence Index builds, which then reads
    // "names no such entry".
    static const char* TagName(std::uint8_t tag)
    {
        switch (tag) {
        case CConstantPool::tagUtf8: return "Utf8";
        case CConstantPool::tagClass: return "Class";
        case CConstantPool::tagModule: return "Module";
        case CConstantPool::tagPackage: return "Package";
        case CConstantPool::tagNameAndType: return "NameAndType";
        case CConstantPool::tagInteger: return "Integer";
        case CConstantPool::tagLong: return "Long";
        case CConstantPool::tagFloat: return "Float";
        case CConstantPool::tagDouble: return "Double";
        case CConstantPool::tagString: return "String";
        default: return "such";
        }
    }

    const CConstantPool& m_pool;
    // Spans this attribute's bytes only, so no read can reach into the next attribute, whatever
    // counts or lengths are stored.
    CByteCursor m_cur;
    // Held by reference, like the pool and the owner: all three must outlive the reader, which
    // ReadTable makes anew for each attribute.
    const SAttribute& m_attribute;
    const SOwner& m_owner;
    // Kept apart from the cursor's failure because a wrong index or tag is read without running
    // out of bytes.
    bool m_bad = false;
    std::size_t m_badPos = 0;
    std::string m_badReason;
};

// Reads a u2 count and that many u2 Class indexes. It also serves as a part of the Module
// attribute, so it leaves the check for leftover bytes to whoever reads the whole attribute.
std::vector<std::string_view> ReadClassList(CReader& r, const char* what)
{
    const std::uint16_t count = r.U2();
    std::vector<std::string_view> names;
    names.reserve(r.Room(count, 2));
    for (std::size_t i = 0; i < count && r.Ok(); ++i)
        names.push_back(r.ClassName(what));
    return names;
}

// Declared ahead because annotations hold element values and element values can hold annotations,
// so the two functions call each other.
bool ReadElementValue(CReader& r, SElementValue& value, int depth);

// depth counts the element values around the annotation.
bool ReadAnnotation(CReader& r, SAnnotation& annotation, int depth)
{
    annotation.type = r.Utf8("the annotation type");
    const std::uint16_t count = r.U2();
    // 3 bytes is a lower bound for an element: 2 for its name index and 1 for the tag that starts
    // its value.
    annotation.elements.reserve(r.Room(count, 3));
    for (std::size_t i = 0; i < count && r.Ok(); ++i) {
        // The references stay valid through the recursive call, because the call fills the vectors
        // inside this element and adds nothing to annotation.elements.
        auto& [name, value] = annotation.elements.emplace_back();
        name = r.Utf8("the element name");
        // The one place where an annotation adds to the depth. The elements of a top-level
        // annotation are at depth 1, and those of an annotation nested in one of them at depth 2.
        if (!ReadElementValue(r, value, depth + 1))
            return false;
    }
    return r.Ok();
}

bool ReadElementValue(CReader& r, SElementValue& value, int depth)
{
    // Tested before anything is read, so recursion ends even when the image nests further. Depth
    // 64 is still read and 65 is a fault. A default value starts at 0, while the elements of an
    // annotation start at 1.
    if (depth > CClassAttributes::kMaxDepth) {
        r.Bad(r.Pos(), "element values nested more than " + std::to_string(CClassAttributes::kMaxDepth) + " deep");
        return false;
    }
    const std::size_t pos = r.Pos();
    value.tag = static_cast<char>(r.U1());
    switch (value.tag) {
    case 'B': case 'C': case 'I': case 'S': case 'Z':
        // byte, char, short and boolean values are stored as Integer entries, as int is. The tag
        // must not be passed on as it is: 'S' means short here, but a String entry to Constant.
        value.constant = r.Constant("the element value", 'I');
        break;
    case 'J': case 'F': case 'D': case 's':
        value.constant = r.Constant("the element value", value.tag);
        break;
    case 'e':
        value.type = r.Utf8("the enum type");
        // The order of these two reads is the stored order: the type index comes before the
        // constant's name.
        value.name = r.Utf8("the enum constant");
        break;
    case 'c':
        value.type = r.Utf8("the class");
        break;
    case '@':
        // Passes depth unchanged, since ReadAnnotation adds the level for its elements; adding one
        // here too would count each nested annotation twice.
        return ReadAnnotation(r, value.nested.emplace_back(), depth);
    case '[': {
        const std::uint16_t count = r.U2();
        // 3 bytes is the least a nested value can take: a tag and one u2, which is an index or a
        // count.
        value.values.reserve(r.Room(count, 3));
        for (std::size_t i = 0; i < count && r.Ok(); ++i)
            if (!ReadElementValue(r, value.values.emplace_back(), depth + 1))
                return false;
        break;
    }
    default:
        // A read past the end yields tag 0 and lands here as well; then the cursor's failure is
        // already the fault and no unknown tag is reported.
        if (r.Ok()) {
            char hex[8];
            // The cast through unsigned char prevents sign extension where char is signed: the
            // byte 0xff prints as "ff" and not as "ffffffff", which would not fit in hex.
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<unsigned char>(value.tag)));
            r.Bad(pos, std::string("the element value tag 0x") + hex + " is unknown");
        }
        return false;
    }
    return r.Ok();
}

std::vector<SAnnotation> ReadAnnotations(CReader& r)
{
    const std::uint16_t count = r.U2();
    std::vector<SAnnotation> annotations;
    annotations.reserve(r.Room(count, 4));
    // Each annotation starts at depth 0, so the limit applies to each one separately and not to
    // their sum. The list may hold a half-read last entry after a fault, which ReadInto discards
    // with the rest.
    for (std::size_t i = 0; i < count && r.Ok(); ++i)
        if (!ReadAnnotation(r, annotations.emplace_back(), 0))
            break;
    return annotations;
}

std::vector<std::vector<SAnnotation>> ReadParameterAnnotations(CReader& r)
{
    // This count is a single byte, unlike the u2 counts of the other lists; reading two would
    // shift everything after it. Each parameter then has its own u2 count of annotations, hence
    // the 2 bytes per item below.
    const std::uint8_t count = r.U1();
    std::vector<std::vector<SAnnotation>> parameters;
    parameters.reserve(r.Room(count, 2));
    for (std::size_t i = 0; i < count && r.Ok(); ++i)
        parameters.push_back(ReadAnnotations(r));
    return parameters;
}

// exports and opens have the same layout, so ReadModule calls this twice in a row. An entry takes
// at least 6 bytes: package index, flags and target count. A target count of 0 leaves the list
// empty.
void ReadPackages(CReader& r, std::vector<SModulePackage>& out)
{
    const std::uint16_t count = r.U2();
    out.reserve(r.Room(count, 6));
    for (std::size_t i = 0; i < count && r.Ok(); ++i) {
        SModulePackage& package = out.emplace_back();
        package.package = r.PackageName("the package");
        package.flags = r.U2();
        const std::uint16_t targets = r.U2();
        package.to.reserve(r.Room(targets, 2));
        for (std::size_t t = 0; t < targets && r.Ok(); ++t)
            package.to.push_back(r.ModuleName("the target module"));
    }
}

// The parts follow each other without lengths or markers, so each read relies on the one before
// having consumed exactly its bytes, and the order of the statements is the format. After a short
// read, later counts come back as 0 and their loops do not run.
SModule ReadModule(CReader& r)
{
    SModule module;
    module.name = r.ModuleName("the module name");
    module.flags = r.U2();
    // Index 0 is allowed for a version and leaves the text empty, here and for each required
    // module.
    module.version = r.Utf8("the module version", true);
    const std::uint16_t requiredCount = r.U2();
    module.required.reserve(r.Room(requiredCount, 6));
    for (std::size_t i = 0; i < requiredCount && r.Ok(); ++i) {
        SModuleRequires& required = module.required.emplace_back();
        required.name = r.ModuleName("the required module");
        required.flags = r.U2();
        required.version = r.Utf8("the required version", true);
    }
    ReadPackages(r, module.exports);
    ReadPackages(r, module.opens);
    module.uses = ReadClassList(r, "the service");
    const std::uint16_t provides = r.U2();
    module.provides.reserve(r.Room(provides, 4));
    for (std::size_t i = 0; i < provides && r.Ok(); ++i) {
        SModuleProvides& provided = module.provides.emplace_back();
        // A provided service takes at least 4 bytes, its own index and the count of its providers,
        // which is the figure reserved by above.
        provided.service = r.ClassName("the service");
        provided.with = ReadClassList(r, "the provider");
    }
    return module;
}

// Record components carry attributes of their own, read with the same care.
SRecordComponent ReadRecordComponent(CReader& r)
{
    SRecordComponent component;
    component.name = r.Utf8("the component name");
    component.descriptor = r.Utf8("the component descriptor");
    const std::uint16_t count = r.U2();
    for (std::size_t i = 0; i < count && r.Ok(); ++i) {
        const std::string_view name = r.Utf8("the attribute name");
        const std::uint32_t length = r.U4();
        // Where the next attribute of the component must start. The length is not checked yet: one
        // that reaches past the Record attribute makes the Skip below fail. After a Signature of
        // length 2 the cursor already stands at end, and the skip is of 0 bytes.
        const std::size_t end = r.Pos() + length;
        if (name == "Signature" && length == 2)
            component.signature = r.Utf8("the signature");
        else if (name == "RuntimeVisibleAnnotations")
            component.annotations.visible = ReadAnnotations(r);
        else if (name == "RuntimeInvisibleAnnotations")
            component.annotations.invisible = ReadAnnotations(r);
        // What was not read is skipped; what was read must have ended inside the length.
        if (r.Pos() > end)
            r.Bad(end, "a component attribute runs past its length");
        else if (r.Ok())
            r.Skip(end - r.Pos());
    }
    return component;
}

// The attributes this reader reads, each once per table.
enum Known : int {
    // Lies outside the range usable as an array index, so it has to be ruled out before a kind is
    // used as one.
    knownNone = -1,
    // The order must match kNames in KnownAttribute, where the position of a name is its kind. A
    // new kind needs an enumerator before knownCount, its name at the same place, and a case in
    // one of the dispatchers.
    knownSignature,
    knownExceptions,
    knownConstantValue,
    knownMethodParameters,
    knownDeprecated,
    knownSynthetic,
    knownAnnotationDefault,
    knownVisibleAnnotations,
    knownInvisibleAnnotations,
    knownVisibleParameterAnnotations,
    knownInvisibleParameterAnnotations,
    knownSourceFile,
    knownInnerClasses,
    knownEnclosingMethod,
    knownNestHost,
    knownNestMembers,
    knownPermittedSubclasses,
    knownRecord,
    knownModule,
    knownModulePackages,
    knownModuleMainClass,
    knownCount
};

Known KnownAttribute(std::string_view name)
{
    static constexpr std::string_view kNames[knownCount] = {
        "Signature", "Exceptions", "ConstantValue", "MethodParameters", "Deprecated", "Synthetic",
        "AnnotationDefault", "RuntimeVisibleAnnotations", "RuntimeInvisibleAnnotations",
        "RuntimeVisibleParameterAnnotations", "RuntimeInvisibleParameterAnnotations", "SourceFile", "InnerClasses",
        "EnclosingMethod", "NestHost", "NestMembers", "PermittedSubclasses", "Record", "Module", "ModulePackages",
        "ModuleMainClass"};
    // The comparison is exact and sensitive to case. Names that match nothing give knownNone, and
    // ReadTable passes over them without a problem.
    for (int k = 0; k < knownCount; ++k)
        if (name == kNames[k])
            return static_cast<Known>(k);
    return knownNone;
}

// Reads an attribute into place when it is whole; a fault leaves place as it was.
template <typename T, typename Read>
void ReadInto(T& place, CReader& r, std::vector<SProblem>& problems, Read read)
{
    // read has to consume the whole attribute before Finish runs, since Finish treats whatever is
    // left as extra bytes. Building in a local keeps a half-read list or module out of the
    // results.
    T value = read(r);
    if (r.Finish(problems))
        place = std::move(value);
}

std::vector<SParameter> ReadMethodParameters(CReader& r)
{
    // A one-byte count, followed by 4 bytes per parameter: a name index, which may be 0, and the
    // flags.
    const std::uint8_t count = r.U1();
    std::vector<SParameter> parameters;
    parameters.reserve(r.Room(count, 4));
    for (std::size_t i = 0; i < count && r.Ok(); ++i) {
        SParameter& parameter = parameters.emplace_back();
        parameter.name = r.Utf8("the parameter name", true);
        parameter.flags = r.U2();
    }
    return parameters;
}

std::vector<SInnerClass> ReadInnerClasses(CReader& r)
{
    const std::uint16_t count = r.U2();
    std::vector<SInnerClass> classes;
    // Each entry is four u2 values, 8 bytes. The three indexes may be 0, which gives empty text
    // and no fault.
    classes.reserve(r.Room(count, 8));
    for (std::size_t i = 0; i < count && r.Ok(); ++i) {
        SInnerClass& inner = classes.emplace_back();
        inner.inner = r.ClassName("the inner class", true);
        inner.outer = r.ClassName("the outer class", true);
        inner.name = r.Utf8("the inner name", true);
        inner.flags = r.U2();
    }
    return classes;
}

std::optional<SEnclosingMethod> ReadEnclosingMethod(CReader& r)
{
    // Engaged from the start so that its fields can be filled in place; on a fault ReadInto drops
    // the whole optional and the caller's stays empty.
    std::optional<SEnclosingMethod> method(std::in_place);
    method->className = r.ClassName("the enclosing class");
    // Index 0: the class is not inside a method.
    r.NameAndType("the enclosing method", method->methodName, method->methodDescriptor, true);
    return method;
}

std::vector<SRecordComponent> ReadRecord(CReader& r)
{
    const std::uint16_t count = r.U2();
    std::vector<SRecordComponent> components;
    // 6 bytes is a component without attributes: name, descriptor and an attribute count of 0.
    components.reserve(r.Room(count, 6));
    for (std::size_t i = 0; i < count && r.Ok(); ++i)
        components.push_back(ReadRecordComponent(r));
    return components;
}

std::vector<std::string_view> ReadModulePackages(CReader& r)
{
    const std::uint16_t count = r.U2();
    std::vector<std::string_view> packages;
    packages.reserve(r.Room(count, 2));
    for (std::size_t i = 0; i < count && r.Ok(); ++i)
        packages.push_back(r.PackageName("the package"));
    return packages;
}

// Reads an attribute that the class and its members both declare; false for any other kind.
bool ReadDeclared(Known kind, CReader& r, SDeclaredAttributes& out, std::vector<SProblem>& problems)
{
    // Each case finishes the reader itself. When the answer is false the reader is untouched, so
    // the caller can pass it on to the dispatcher for members or for the class.
    switch (kind) {
    case knownSignature:
        ReadInto(out.signature, r, problems, [](CReader& r) { return r.Utf8("the signature"); });
        return true;
    case knownDeprecated:
        // The name alone carries the meaning, so nothing is read and Finish can find no fault.
        // Content is still noticed: a length of 3 is recorded as 3 bytes too many, and the flag is
        // set all the same.
        out.deprecated = r.Finish(problems);
        return true;
    case knownSynthetic:
        out.synthetic = r.Finish(problems);
        return true;
    case knownVisibleAnnotations:
        ReadInto(out.annotations.visible, r, problems, ReadAnnotations);
        return true;
    case knownInvisibleAnnotations:
        ReadInto(out.annotations.invisible, r, problems, ReadAnnotations);
        return true;
    default:
        return false;
    }
}

void ReadMemberAttribute(Known kind, CReader& r, const CJavaMember& member, SMemberAttributes& out,
                         std::vector<SProblem>& problems)
{
    switch (kind) {
    case knownExceptions:
        ReadInto(out.exceptions, r, problems, [](CReader& r) { return ReadClassList(r, "the exception"); });
        // Ok agrees with what Finish returned, as leftover bytes count for neither. The flag tells
        // an attribute with an empty list from one that is absent or malformed; both leave the
        // vector empty.
        out.hasExceptions = r.Ok();
        break;
    case knownConstantValue: {
        // The field's descriptor says which kind of constant it must be.
        const std::string_view descriptor = member.m_descriptor;
        // Descriptors without a case of their own, such as Z, B, C, S and I, ask for an Integer
        // entry. If the entry is of another kind, the constant is left out and a problem recorded.
        char constantKind = descriptor == "J" ? 'J' : descriptor == "F" ? 'F' : descriptor == "D" ? 'D' : 'I';
        if (descriptor == "Ljava/lang/String;")
            constantKind = 'S';
        ReadInto(out.constantValue, r, problems, [constantKind](CReader& r) {
            return std::optional<SConstant>(r.Constant("the constant", constantKind));
        });
        break;
    }
    case knownMethodParameters:
        ReadInto(out.parameters, r, problems, ReadMethodParameters);
        out.hasParameters = r.Ok();
        break;
    case knownAnnotationDefault:
        ReadInto(out.annotationDefault, r, problems, [](CReader& r) {
            std::optional<SElementValue> value(std::in_place);
            // The result can be dropped, because each path that returns false has left a fault in
            // the reader, where Finish finds it.
            ReadElementValue(r, *value, 0);
            return value;
        });
        break;
    case knownVisibleParameterAnnotations:
    case knownInvisibleParameterAnnotations: {
        std::vector<std::vector<SAnnotation>> parameters;
        ReadInto(parameters, r, problems, ReadParameterAnnotations);
        // The visible and invisible attributes fill one list and may come in either order or
        // differ in length, so it only ever grows. With 2 visible and 3 invisible entries it ends
        // with 3, the last having no visible annotations. After a fault parameters is empty and
        // nothing changes.
        if (out.parameterAnnotations.size() < parameters.size())
            out.parameterAnnotations.resize(parameters.size());
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            SAnnotations& annotations = out.parameterAnnotations[i];
            (kind == knownVisibleParameterAnnotations ? annotations.visible : annotations.invisible) =
                std::move(parameters[i]);
        }
        break;
    }
    default:
        break;  // a class attribute on a member is not read
    }
}

void ReadClassAttribute(Known kind, CReader& r, SClassAttributes& out, std::vector<SProblem>& problems)
{
    switch (kind) {
    case knownSourceFile:
        ReadInto(out.sourceFile, r, problems, [](CReader& r) { return r.Utf8("the source file"); });
        break;
    case knownInnerClasses:
        ReadInto(out.innerClasses, r, problems, ReadInnerClasses);
        break;
    case knownEnclosingMethod:
        ReadInto(out.enclosingMethod, r, problems, ReadEnclosingMethod);
        break;
    case knownNestHost:
        ReadInto(out.nestHost, r, problems, [](CReader& r) { return r.ClassName("the nest host"); });
        break;
    case knownNestMembers:
        ReadInto(out.nestMembers, r, problems, [](CReader& r) { return ReadClassList(r, "the nest member"); });
        break;
    case knownPermittedSubclasses:
        ReadInto(out.permittedSubclasses, r, problems,
                 [](CReader& r) { return ReadClassList(r, "the permitted subclass"); });
        break;
    case knownRecord:
        ReadInto(out.recordComponents, r, problems, ReadRecord);
        // Set apart from the components because a record may have none: a count of 0 gives true
        // with an empty list, a malformed attribute false.
        out.isRecord = r.Ok();
        break;
    case knownModule:
        ReadInto(out.module, r, problems, [](CReader& r) { return std::optional<SModule>(ReadModule(r)); });
        break;
    case knownModulePackages:
        ReadInto(out.modulePackages, r, problems, ReadModulePackages);
        break;
    case knownModuleMainClass:
        ReadInto(out.moduleMainClass, r, problems, [](CReader& r) { return r.ClassName("the main class"); });
        break;
    default:
        break;  // a member attribute on the class is not read
    }
}

} // namespace

template <typename Read>
void CClassAttributes::ReadTable(std::span<const std::uint8_t> image, std::span<const SAttribute> table,
                                 const SOwner& owner, Read read)
{
    // One flag per kind, fresh for each table, so the same name on two members is no duplicate.
    bool seen[knownCount] = {};
    for (const SAttribute& attribute : table) {
        const Known kind = KnownAttribute(attribute.name);
        // The test for knownNone must come first, as -1 would index before the array. First marks
        // the kind before its data is read, so a malformed first attribute is not replaced by a
        // later one of the same name.
        if (kind == knownNone || !First(seen[kind], attribute, owner))
            continue;
        CReader r(m_index.Pool(), image, attribute, owner);
        read(kind, r);
    }
}

CClassAttributes::CClassAttributes(const CJavaClass& javaClass)
    : m_index(javaClass), m_members(javaClass.m_members.size())
{
    // m_members got its full size in the initializer and does not grow, so the reference taken
    // below stays valid. The index m means the same member in the record, in the attribute index
    // and here.
    for (std::size_t m = 0; m < m_members.size(); ++m) {
        const CJavaMember& member = javaClass.m_members[m];
        SMemberAttributes& out = m_members[m];
        // The number in a problem is the index into m_members, which runs on from fields to
        // methods: in a class with 2 fields the first method is called "method 2".
        const SOwner owner{member.m_kind == kindField ? "field" : "method", static_cast<long>(m)};
        ReadTable(javaClass.m_image, m_index.MemberAttributes(m), owner, [&](Known kind, CReader& r) {
            if (!ReadDeclared(kind, r, out, m_problems))
                ReadMemberAttribute(kind, r, member, out, m_problems);
        });
    }
    // A default SOwner reads as "the class" and has no number.
    ReadTable(javaClass.m_image, m_index.ClassAttributes(), SOwner(), [&](Known kind, CReader& r) {
        if (!ReadDeclared(kind, r, m_class, m_problems))
            ReadClassAttribute(kind, r, m_class, m_problems);
    });
}

bool CClassAttributes::First(bool& seen, const SAttribute& attribute, const SOwner& owner)
{
    // A name given twice is read once.
    if (!seen) {
        // seen refers to the caller's array, so the mark lasts for the rest of that table.
        seen = true;
        return true;
    }
    m_problems.push_back({attribute.offset, "attribute " + std::string(attribute.name) + " of " + owner.Text() +
                                                " is the second of its name; the first is read"});
    return false;
}

const SMemberAttributes& CClassAttributes::Member(std::size_t member) const
{
    // One shared empty set, so that an index past the end can still be answered with a reference
    // that stays valid.
    static const SMemberAttributes kNone;
    return member < m_members.size() ? m_members[member] : kNone;
}
