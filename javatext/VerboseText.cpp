#include "VerboseText.h"

#include "AccessFlags.h"
#include "ByteCursor.h"
#include "CodeAttribute.h"
#include "CodeExtras.h"
#include "CodeText.h"
#include "ConstantPool.h"
#include "DeclarationWriter.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "JavapStrings.h"
#include "ModifierWords.h"
#include "ModifiedUtf8.h"
#include "PoolText.h"
#include "RawAnnotation.h"
#include "Sha256.h"
#include "SignatureParser.h"
#include "StackMapTable.h"
#include "TypeAnnotation.h"

#include <ctime>
#include <initializer_list>
#include <span>
#include <utility>

namespace {

// Comments start 40 columns after the line's indent, as javap's tab does.
constexpr std::size_t kCommentColumn = 40;
constexpr std::size_t kHeaderEnd = 10;  // magic, versions, constant_pool_count

void AppendHex(std::string& out, std::uint32_t value, int width)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    char buffer[8];
    int length = 0;
    do {
        buffer[length++] = kDigits[value & 15];
        value >>= 4;
    } while (value && length < 8);
    for (int i = length; i < width; ++i)
        out += '0';
    while (length)
        out += buffer[--length];
}

// "(0x0019) ACC_PUBLIC, ACC_STATIC, ACC_FINAL"; bits without a name as one hex word.
void AppendFlags(std::string& out, std::uint16_t flags, std::span<const SFlagWord> names)
{
    out += "(0x";
    AppendHex(out, flags, 4);
    out += ')';
    const char* separator = " ";
    std::uint16_t rest = flags;
    for (const SFlagWord& flag : names) {
        if (flags & flag.bit) {
            out += separator;
            out += flag.word;
            separator = ", ";
            rest = static_cast<std::uint16_t>(rest & ~flag.bit);
        }
    }
    if (rest) {
        out += separator;
        out += "0x";
        AppendHex(out, rest, 0);
    }
}

// Where an attribute sits, for the limits of what its attributes mean.
enum class Owner { classFile, field, method, code, component };

// Writes the text line by line at javap's indentation (two blanks a level),
// each line trimmed of trailing blanks as javap leaves it.
class CWriter
{
public:
    CWriter(std::string& out, const CJavaClass& javaClass, const CConstantPool& pool, const CPoolText& text,
            std::vector<SProblem>& problems)
        : m_out(out), m_class(javaClass), m_image(javaClass.m_image), m_pool(pool), m_text(text),
          m_problems(problems)
    {
    }

    // Lines.
    void Begin()
    {
        m_lineStart = m_out.size();
        m_out.append(2 * static_cast<std::size_t>(m_indent), ' ');
    }
    void End()
    {
        TrimLine(m_out, m_lineStart);
        m_out += '\n';
    }
    void Line(std::string_view text)
    {
        Begin();
        m_out += text;
        End();
    }
    void Tab() { PadToColumn(m_out, m_lineStart, 2 * static_cast<std::size_t>(m_indent) + kCommentColumn); }
    void Indent(int by) { m_indent += by; }
    std::string& Out() { return m_out; }

    void Index(long index)
    {
        m_out += '#';
        AppendDecimal(m_out, index);
    }
    // "#N" and, after the tab, "// " and the entry's value.
    void IndexValue(long index)
    {
        Index(index);
        Tab();
        m_out += "// ";
        m_text.AppendValue(m_out, index);
    }

    // The attribute table of a class, member or Code attribute, in its order.
    void Attributes(std::span<const SAttribute> attributes, Owner owner, std::size_t member)
    {
        for (const SAttribute& attribute : attributes)
            Attribute(attribute, owner, member);
    }

    void Attribute(const SAttribute& attribute, Owner owner, std::size_t member);
    void StackMap(const SAttribute& attribute, std::uint32_t codeLength);

    // Where the owner of the attribute being written is named in a problem.
    std::string m_ownerText = "the class";
    // What the pool and the code name that the pool does not hold, as the code and pool
    // texts tell it; null when it is not looked for.
    std::vector<SProblem>* m_pDangling = nullptr;

private:
    std::span<const std::uint8_t> Info(const SAttribute& a) const { return std::span(m_image).subspan(a.offset, a.length); }
    // The line that says where and why an attribute could not be written to its end.
    void Fault(const SAttribute& attribute, std::size_t offset, const std::string& reason)
    {
        std::string text(attribute.name.empty() ? std::string_view("attribute") : attribute.name);
        text += ": ";
        text += reason;
        Begin();
        m_out += "error at file offset ";
        AppendDecimal(m_out, offset);
        m_out += ": ";
        AppendModifiedUtf8(m_out, text);
        End();
        m_problems.push_back({offset, m_ownerText + ": " + text});
    }
    void Short(const SAttribute& attribute, const CByteCursor& cur)
    {
        Fault(attribute, attribute.offset + cur.FailPos(), "runs past the end of the attribute");
    }
    // An attribute whose length says more than its contents hold.
    bool Rest(const SAttribute& attribute, const CByteCursor& cur)
    {
        if (!cur.Ok()) {
            Short(attribute, cur);
            return false;
        }
        if (cur.Pos() != attribute.length) {
            Fault(attribute, attribute.offset + cur.Pos(),
                  "holds " + std::to_string(attribute.length - cur.Pos()) + " bytes past its contents");
            return false;
        }
        return true;
    }
    std::string_view Utf8(long index) const
    {
        std::string_view text;
        m_pool.Utf8View(m_pool.GetEntry(index), text);
        return text;
    }

    // Takes why a row of the code's tables named what the pool does not hold, if it did.
    void Dangling(const char* where, std::size_t row, const std::string& why)
    {
        if (!why.empty())
            m_pDangling->push_back({m_codeOffset, CodeProblem(m_codeMember, where + std::to_string(row), why)});
    }

    void Code(const SAttribute& attribute, std::size_t member);
    void LocalTable(const SAttribute& attribute, bool types);
    void Annotations(const SAttribute& attribute);
    void ParameterAnnotations(const SAttribute& attribute);
    void TypeAnnotations(const SAttribute& attribute);
    void AnnotationDefault(const SAttribute& attribute);
    void InnerClasses(const SAttribute& attribute);
    void BootstrapMethods(const SAttribute& attribute);
    void Module(const SAttribute& attribute);
    void Record(const SAttribute& attribute);
    void Unknown(const SAttribute& attribute);
    // A u2 count and that many u2 indexes, one a line: NestMembers, PermittedSubclasses.
    void ClassList(const SAttribute& attribute, bool dotted, bool comment);

    // An annotation's raw form, "#18(#19=e#20.#21)", and its Java form, one line an element.
    void RawAnnotation(const SRawAnnotation& annotation);
    void RawValue(const SRawElementValue& value);
    void JavaAnnotation(const SRawAnnotation& annotation);
    void JavaValue(const SRawElementValue& value);
    // An annotation at "N: " with its Java form indented under it.
    void AnnotationEntry(std::size_t i, const SRawAnnotation& annotation)
    {
        Begin();
        AppendDecimal(m_out, i);
        m_out += ": ";
        RawAnnotation(annotation);
        End();
        Indent(+1);
        Begin();
        JavaAnnotation(annotation);
        End();
        Indent(-1);
    }

    std::string& m_out;
    const CJavaClass& m_class;
    std::span<const std::uint8_t> m_image;
    const CConstantPool& m_pool;
    const CPoolText& m_text;
    std::vector<SProblem>& m_problems;
    std::size_t m_lineStart = 0;
    int m_indent = 0;
    // The method whose Code attribute is being written, and where its code starts.
    std::size_t m_codeMember = 0;
    std::size_t m_codeOffset = 0;
};

void CWriter::Attribute(const SAttribute& a, Owner owner, std::size_t member)
{
    const std::string_view name = a.name;
    CByteCursor cur(Info(a));
    auto single = [&](const char* label, auto write) {
        const std::uint16_t index = cur.ReadU2();
        if (!Rest(a, cur))
            return;
        Begin();
        m_out += label;
        write(index);
        End();
    };
    if (name == "Code" && owner == Owner::method) {
        Code(a, member);
    } else if (name == "ConstantValue") {
        single("ConstantValue: ", [&](std::uint16_t index) { m_text.AppendComment(m_out, index); });
    } else if (name == "Signature") {
        single("Signature: ", [&](std::uint16_t index) { IndexValue(index); });
    } else if (name == "SourceFile") {
        single("SourceFile: \"", [&](std::uint16_t index) {
            AppendModifiedUtf8(m_out, Utf8(index));
            m_out += '"';
        });
    } else if (name == "NestHost") {
        single("NestHost: ", [&](std::uint16_t index) { m_text.AppendComment(m_out, index); });
    } else if (name == "ModuleMainClass") {
        single("ModuleMainClass: ", [&](std::uint16_t index) { IndexValue(index); });
    } else if (name == "Deprecated" || name == "Synthetic") {
        if (a.length != 0) {
            Fault(a, a.offset, "has length " + std::to_string(a.length) + " where it holds nothing");
            return;
        }
        Begin();
        m_out += name;
        m_out += ": true";
        End();
    } else if (name == "Exceptions") {
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Fits(cur.Pos(), 2ull * count)) {
            Short(a, cur);
            return;
        }
        Line("Exceptions:");
        Indent(+1);
        Begin();
        m_out += "throws ";
        for (std::uint16_t i = 0; i < count; ++i) {
            if (i)
                m_out += ", ";
            const std::uint16_t index = cur.ReadU2();
            std::string value;
            m_text.AppendValue(value, index);
            DotSlashes(value.data(), value.size());
            m_out += value;
        }
        End();
        Indent(-1);
        Rest(a, cur);
    } else if (name == "LineNumberTable") {
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Fits(cur.Pos(), 4ull * count)) {
            Short(a, cur);
            return;
        }
        Line("LineNumberTable:");
        Indent(+1);
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint16_t pc = cur.ReadU2();
            const std::uint16_t line = cur.ReadU2();
            Begin();
            m_out += "line ";
            AppendDecimal(m_out, line);
            m_out += ": ";
            AppendDecimal(m_out, pc);
            End();
        }
        Indent(-1);
        Rest(a, cur);
    } else if (name == "LocalVariableTable" || name == "LocalVariableTypeTable") {
        LocalTable(a, name == "LocalVariableTypeTable");
    } else if (name == "StackMapTable" && owner == Owner::code) {
        StackMap(a, static_cast<std::uint32_t>(member));
    } else if (name == "RuntimeVisibleAnnotations" || name == "RuntimeInvisibleAnnotations") {
        Annotations(a);
    } else if (name == "RuntimeVisibleParameterAnnotations" || name == "RuntimeInvisibleParameterAnnotations") {
        ParameterAnnotations(a);
    } else if (name == "RuntimeVisibleTypeAnnotations" || name == "RuntimeInvisibleTypeAnnotations") {
        TypeAnnotations(a);
    } else if (name == "AnnotationDefault") {
        AnnotationDefault(a);
    } else if (name == "MethodParameters") {
        const std::uint8_t count = cur.ReadU1();
        if (!cur.Fits(cur.Pos(), 4ull * count)) {
            Short(a, cur);
            return;
        }
        Line("MethodParameters:");
        Indent(+1);
        Line("Name                           Flags");
        for (std::uint8_t i = 0; i < count; ++i) {
            const std::uint16_t nameIndex = cur.ReadU2();
            const std::uint16_t flags = cur.ReadU2();
            Begin();
            const std::size_t start = m_out.size();
            if (nameIndex)
                m_text.AppendValue(m_out, nameIndex);
            else
                m_out += "<no name>";
            const std::size_t width = m_out.size() - start;
            if (width < 31)
                m_out.append(31 - width, ' ');
            if (flags & 0x0010)
                m_out += "final ";
            if (flags & 0x8000)
                m_out += "mandated ";
            if (flags & 0x1000)
                m_out += "synthetic";
            End();
        }
        Indent(-1);
        Rest(a, cur);
    } else if (name == "InnerClasses") {
        InnerClasses(a);
    } else if (name == "EnclosingMethod") {
        const std::uint16_t classIndex = cur.ReadU2();
        const std::uint16_t methodIndex = cur.ReadU2();
        if (!Rest(a, cur))
            return;
        Begin();
        m_out += "EnclosingMethod: ";
        Index(classIndex);
        m_out += '.';
        Index(methodIndex);
        Tab();
        m_out += "// ";
        std::string value;
        m_text.AppendValue(value, classIndex);
        DotSlashes(value.data(), value.size());
        m_out += value;
        if (methodIndex) {
            m_out += '.';
            const std::size_t nat = m_pool.GetEntry(methodIndex);
            m_text.AppendValue(m_out, nat != CConstantPool::kNoEntry ? CByteCursor(m_image, nat + 1).ReadU2() : 0);
        }
        End();
    } else if (name == "NestMembers" || name == "PermittedSubclasses") {
        ClassList(a, false, false);
    } else if (name == "ModulePackages") {
        ClassList(a, true, true);
    } else if (name == "BootstrapMethods") {
        BootstrapMethods(a);
    } else if (name == "Module") {
        Module(a);
    } else if (name == "Record") {
        Record(a);
    } else if (name == "SourceDebugExtension") {
        Line("SourceDebugExtension:");
        Indent(+1);
        const auto bytes = Info(a);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = text.find_first_of("\r\n", pos);
            const std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
            if (!line.empty() || pos == 0) {
                Begin();
                AppendModifiedUtf8(m_out, line);
                End();
            }
            if (end == std::string_view::npos)
                break;
            pos = text.find_first_not_of("\r\n", end);
            if (pos == std::string_view::npos)
                break;
        }
        Indent(-1);
    } else if (name == "ModuleTarget") {
        const std::uint16_t index = cur.ReadU2();
        if (!Rest(a, cur))
            return;
        Line("ModuleTarget:");
        Indent(+1);
        Begin();
        m_out += "target_platform: ";
        IndexValue(index);
        End();
        Indent(-1);
    } else if (name == "ModuleResolution") {
        const std::uint16_t flags = cur.ReadU2();
        if (!Rest(a, cur))
            return;
        Line("ModuleResolution:");
        Indent(+1);
        Begin();
        AppendHex(m_out, flags, 0);
        Tab();
        m_out += "//";
        if (flags & 1)
            m_out += " DO_NOT_RESOLVE_BY_DEFAULT";
        if (flags & 2)
            m_out += " WARN_DEPRECATED";
        if (flags & 4)
            m_out += " WARN_DEPRECATED_FOR_REMOVAL";
        if (flags & 8)
            m_out += " WARN_INCUBATING";
        End();
        Indent(-1);
    } else if (name == "ModuleHashes") {
        const std::uint16_t algorithm = cur.ReadU2();
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Ok()) {
            Short(a, cur);
            return;
        }
        Line("ModuleHashes:");
        Indent(+1);
        Begin();
        m_out += "algorithm: ";
        IndexValue(algorithm);
        End();
        Begin();
        AppendDecimal(m_out, count);
        Tab();
        m_out += "// hashes";
        End();
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint16_t module = cur.ReadU2();
            const std::uint16_t length = cur.ReadU2();
            const auto hash = cur.ReadBytes(length);
            if (!cur.Ok())
                break;
            // The module is named as it is, without the quotes of the Module attribute.
            Begin();
            Index(module);
            Tab();
            m_out += "// ";
            const std::size_t entry = m_pool.GetEntry(module);
            if (entry != CConstantPool::kNoEntry && m_pool.GetTag(entry) == CConstantPool::tagModule)
                AppendModifiedUtf8(m_out, Utf8(CByteCursor(m_image, entry + 1).ReadU2()));
            else
                m_text.AppendValue(m_out, module);
            End();
            Begin();
            m_out += "hash_length: ";
            AppendDecimal(m_out, length);
            End();
            Begin();
            m_out += "hash: [";
            for (const std::uint8_t byte : hash)
                AppendHex(m_out, byte, 2);
            m_out += ']';
            End();
        }
        Indent(-1);
        Rest(a, cur);
    } else {
        Unknown(a);
    }
}

void CWriter::Unknown(const SAttribute& a)
{
    // javap sets the name two blanks in and the bytes three, in capitals.
    auto upperHex = [&](std::uint32_t value, int width) {
        const std::size_t start = m_out.size();
        AppendHex(m_out, value, width);
        for (std::size_t i = start; i < m_out.size(); ++i)
            if (m_out[i] >= 'a')
                m_out[i] = static_cast<char>(m_out[i] - 'a' + 'A');
    };
    Begin();
    m_out += "  ";
    AppendModifiedUtf8(m_out, a.name);
    m_out += ": length = 0x";
    upperHex(a.length, 0);
    m_out += " (unknown attribute)";
    End();
    const auto bytes = Info(a);
    Begin();
    m_out += "  ";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        m_out += ' ';
        upperHex(bytes[i], 2);
        // javap breaks the line after every sixteenth byte, the last too.
        if (i % 16 == 15) {
            End();
            Begin();
            m_out += "  ";
        }
    }
    End();
}

void CWriter::ClassList(const SAttribute& a, bool dotted, bool comment)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Fits(cur.Pos(), 2ull * count)) {
        Short(a, cur);
        return;
    }
    Begin();
    AppendModifiedUtf8(m_out, a.name);
    m_out += ':';
    End();
    Indent(+1);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t index = cur.ReadU2();
        Begin();
        if (comment) {
            Index(index);
            Tab();
            m_out += "// ";
        }
        const std::size_t start = m_out.size();
        m_text.AppendValue(m_out, index);
        if (dotted)
            DotSlashes(m_out.data() + start, m_out.size() - start);
        End();
    }
    Indent(-1);
    Rest(a, cur);
}

void CWriter::Code(const SAttribute& a, std::size_t member)
{
    CCodeAttribute code;
    const bool clean = code.Decode(Info(a), a.offset, m_pool);
    Line("Code:");
    Indent(+1);
    if (code.m_code.empty() && !clean) {
        for (const auto& problem : code.m_problems)
            Fault(a, problem.offset, problem.reason);
        Indent(-1);
        return;
    }
    // args_size counts the descriptor's parameters, and the receiver of an instance method.
    const CJavaMember& method = m_class.m_members[member];
    std::size_t args = (method.m_access & 0x0008) ? 0 : 1;
    const std::string_view descriptor = method.m_descriptor;
    for (std::size_t pos = descriptor.find('(') + 1; pos != 0 && pos < descriptor.size() && descriptor[pos] != ')';) {
        const std::size_t before = pos;
        SkipDescriptorType(descriptor, pos);
        if (pos == before)
            break;
        ++args;
    }
    Begin();
    m_out += "stack=";
    AppendDecimal(m_out, code.m_maxStack);
    m_out += ", locals=";
    AppendDecimal(m_out, code.m_maxLocals);
    m_out += ", args_size=";
    AppendDecimal(m_out, args);
    End();
    m_codeMember = member;
    m_codeOffset = code.m_codeOffset;
    std::string fault;
    if (!AppendInstructionLines(m_out, code.m_code, m_text, 2 * static_cast<std::size_t>(m_indent), &fault,
                                m_pDangling, member, code.m_codeOffset))
        m_problems.push_back({code.m_codeOffset, m_ownerText + ": the code at " + fault});
    if (!code.m_handlers.empty()) {
        Line("Exception table:");
        Indent(+1);
        Line(" from    to  target type");
        for (std::size_t row = 0; row < code.m_handlers.size(); ++row) {
            Begin();
            std::string dangling;
            AppendHandlerRow(m_out, code, row, m_text, m_pDangling ? &dangling : nullptr);
            Dangling(", exception table row ", row, dangling);
            End();
        }
        Indent(-1);
    }
    // The Code attribute's own attributes, each where it stands.
    CByteCursor cur(Info(a), 8 + code.m_code.size());
    cur.Skip(2 + 8ull * code.m_handlers.size());
    const std::uint16_t count = cur.ReadU2();
    for (std::uint16_t i = 0; cur.Ok() && i < count; ++i) {
        SAttribute inner;
        const std::uint16_t nameIndex = cur.ReadU2();
        inner.length = cur.ReadU4();
        inner.offset = a.offset + cur.Pos();
        if (!cur.Skip(inner.length))
            break;
        inner.name = Utf8(nameIndex);
        Attribute(inner, Owner::code, inner.name == "StackMapTable" ? code.m_code.size() : member);
    }
    for (const auto& problem : code.m_problems)
        Fault(a, problem.offset, problem.reason);
    Indent(-1);
}

void CWriter::LocalTable(const SAttribute& a, bool types)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Fits(cur.Pos(), 10ull * count)) {
        Short(a, cur);
        return;
    }
    Line(types ? "LocalVariableTypeTable:" : "LocalVariableTable:");
    Indent(+1);
    Line("Start  Length  Slot  Name   Signature");
    for (std::uint16_t i = 0; i < count; ++i) {
        CCodeAttribute::SLocalVariable local;
        local.startPc = cur.ReadU2();
        local.length = cur.ReadU2();
        local.nameIndex = cur.ReadU2();
        local.descriptorIndex = cur.ReadU2();
        local.slot = cur.ReadU2();
        Begin();
        std::string dangling;
        AppendLocalVariableRow(m_out, local, m_text, m_pDangling ? &dangling : nullptr);
        Dangling(", local variable row ", i, dangling);
        End();
    }
    Indent(-1);
    Rest(a, cur);
}

void CWriter::StackMap(const SAttribute& a, std::uint32_t codeLength)
{
    CStackMapTable table;
    const bool clean = table.Decode(Info(a), a.offset, codeLength);
    if (!clean && table.m_frames.empty() && table.m_fault.find("number_of_entries") != std::string::npos) {
        Fault(a, table.m_faultOffset, table.m_fault);
        return;
    }
    Begin();
    m_out += "StackMapTable: number_of_entries = ";
    AppendDecimal(m_out, table.m_count);
    End();
    Indent(+1);
    auto types = [&](const char* label, const std::vector<SVerificationType>& list) {
        Begin();
        m_out += label;
        m_out += " = [";
        for (std::size_t i = 0; i < list.size(); ++i) {
            m_out += ' ';
            AppendVerificationType(m_out, list[i], m_text);
            m_out += i + 1 == list.size() ? " " : ",";
        }
        m_out += ']';
        End();
    };
    for (const SStackMapFrame& frame : table.m_frames) {
        Begin();
        m_out += "frame_type = ";
        AppendDecimal(m_out, frame.frameType);
        m_out += " /* ";
        m_out += CStackMapTable::FrameKind(frame.frameType);
        m_out += " */";
        End();
        Indent(+1);
        if (frame.frameType >= 128) {
            Begin();
            m_out += "offset_delta = ";
            AppendDecimal(m_out, frame.offsetDelta);
            End();
        }
        if (frame.frameType >= 252)
            types("locals", frame.locals);
        if ((frame.frameType >= 64 && frame.frameType < 128) || frame.frameType == 247 || frame.frameType == 255)
            types("stack", frame.stack);
        Indent(-1);
    }
    if (!clean)
        Fault(a, table.m_faultOffset, table.m_fault);
    Indent(-1);
}

void CWriter::RawAnnotation(const SRawAnnotation& annotation)
{
    Index(annotation.typeIndex);
    m_out += '(';
    for (std::size_t i = 0; i < annotation.elements.size(); ++i) {
        if (i)
            m_out += ',';
        Index(annotation.elements[i].nameIndex);
        m_out += '=';
        RawValue(annotation.elements[i].value);
    }
    m_out += ')';
}

void CWriter::RawValue(const SRawElementValue& value)
{
    switch (value.tag) {
    case '@':
        m_out += '@';
        RawAnnotation(value.nested.front());
        break;
    case '[':
        m_out += '[';
        for (std::size_t i = 0; i < value.values.size(); ++i) {
            if (i)
                m_out += ',';
            RawValue(value.values[i]);
        }
        m_out += ']';
        break;
    case 'e':
        m_out += 'e';
        Index(value.index);
        m_out += '.';
        Index(value.nameIndex);
        break;
    default:
        m_out += value.tag;
        Index(value.index);
        break;
    }
}

void CWriter::JavaAnnotation(const SRawAnnotation& annotation)
{
    std::string_view descriptor;
    std::size_t pos = 0;
    if (m_pool.Utf8View(m_pool.GetEntry(annotation.typeIndex), descriptor) && !descriptor.empty()) {
        std::string type = DescriptorToType(descriptor, pos, true);
        if (!type.empty() && pos == descriptor.size())
            AppendModifiedUtf8(m_out, type);
        else
            Index(annotation.typeIndex);
    } else {
        Index(annotation.typeIndex);
    }
    if (annotation.elements.empty())
        return;
    m_out += '(';
    End();
    Indent(+1);
    for (const SRawElement& element : annotation.elements) {
        Begin();
        m_text.AppendValue(m_out, element.nameIndex);
        m_out += '=';
        JavaValue(element.value);
        End();
    }
    Indent(-1);
    Begin();
    m_out += ')';
}

void CWriter::JavaValue(const SRawElementValue& value)
{
    switch (value.tag) {
    case 'B':
        m_out += "(byte) ";
        m_text.AppendValue(m_out, value.index);
        break;
    case 'S':
        m_out += "(short) ";
        m_text.AppendValue(m_out, value.index);
        break;
    case 'C': {
        m_out += '\'';
        const std::size_t pos = m_pool.GetEntry(value.index);
        if (pos != CConstantPool::kNoEntry && m_pool.GetTag(pos) == CConstantPool::tagInteger) {
            const auto unit = static_cast<std::uint16_t>(CByteCursor(m_image, pos + 1).ReadU4());
            AppendUtf8CodePoint(m_out, unit);
        } else {
            m_out += "???";
        }
        m_out += '\'';
        break;
    }
    case 'Z': {
        const std::size_t pos = m_pool.GetEntry(value.index);
        if (pos != CConstantPool::kNoEntry && m_pool.GetTag(pos) == CConstantPool::tagInteger)
            m_out += CByteCursor(m_image, pos + 1).ReadU4() ? "true" : "false";
        else
            m_out += "???";
        break;
    }
    case 's':
        m_out += '"';
        m_text.AppendValue(m_out, value.index);
        m_out += '"';
        break;
    case 'e':
        m_text.AppendValue(m_out, value.index);
        m_out += '.';
        m_text.AppendValue(m_out, value.nameIndex);
        break;
    case 'c':
        m_out += "class ";
        m_text.AppendValue(m_out, value.index);
        break;
    case '@':
        m_out += '@';
        JavaAnnotation(value.nested.front());
        break;
    case '[':
        m_out += '[';
        for (std::size_t i = 0; i < value.values.size(); ++i) {
            if (i)
                m_out += ',';
            JavaValue(value.values[i]);
        }
        m_out += ']';
        break;
    default:
        m_text.AppendValue(m_out, value.index);
        break;
    }
}

void CWriter::Annotations(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok()) {
        Short(a, cur);
        return;
    }
    Begin();
    m_out += a.name;
    m_out += ':';
    End();
    Indent(+1);
    CRawAnnotationReader reader(cur);
    for (std::uint16_t i = 0; i < count; ++i) {
        SRawAnnotation annotation;
        const std::size_t start = cur.Pos();
        if (!reader.ReadAnnotation(annotation)) {
            Fault(a, a.offset + start, "annotation " + std::to_string(i) + " " + reader.Reason());
            Indent(-1);
            return;
        }
        AnnotationEntry(i, annotation);
    }
    Indent(-1);
    Rest(a, cur);
}

void CWriter::ParameterAnnotations(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint8_t parameters = cur.ReadU1();
    if (!cur.Ok()) {
        Short(a, cur);
        return;
    }
    Begin();
    m_out += a.name;
    m_out += ':';
    End();
    Indent(+1);
    CRawAnnotationReader reader(cur);
    for (std::uint8_t parameter = 0; parameter < parameters; ++parameter) {
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Ok()) {
            Short(a, cur);
            Indent(-1);
            return;
        }
        Begin();
        m_out += "parameter ";
        AppendDecimal(m_out, parameter);
        m_out += ':';
        End();
        Indent(+1);
        for (std::uint16_t i = 0; i < count; ++i) {
            SRawAnnotation annotation;
            const std::size_t start = cur.Pos();
            if (!reader.ReadAnnotation(annotation)) {
                Fault(a, a.offset + start,
                      "parameter " + std::to_string(parameter) + " annotation " + std::to_string(i) + " " + reader.Reason());
                Indent(-2);
                return;
            }
            AnnotationEntry(i, annotation);
        }
        Indent(-1);
    }
    Indent(-1);
    Rest(a, cur);
}

void CWriter::TypeAnnotations(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok()) {
        Short(a, cur);
        return;
    }
    Begin();
    m_out += a.name;
    m_out += ':';
    End();
    Indent(+1);
    CTypeAnnotationReader reader(cur);
    for (std::uint16_t i = 0; i < count; ++i) {
        STypeAnnotation annotation;
        const std::size_t start = cur.Pos();
        if (!reader.Read(annotation)) {
            Fault(a, a.offset + start, "type annotation " + std::to_string(i) + " " + reader.Reason());
            Indent(-1);
            return;
        }
        Begin();
        AppendDecimal(m_out, i);
        m_out += ": ";
        RawAnnotation(annotation.annotation);
        m_out += ": ";
        m_out += STypeAnnotation::TargetName(annotation.targetType);
        using T = STypeAnnotation;
        auto field = [&](const char* label, long number) {
            m_out += label;
            AppendDecimal(m_out, number);
        };
        switch (annotation.targetType) {
        case T::instanceOf:
        case T::newExpression:
        case T::constructorReference:
        case T::methodReference:
            field(", offset=", annotation.offset);
            break;
        case T::localVariable:
        case T::resourceVariable:
            m_out += ", {";
            for (std::size_t r = 0; r < annotation.locals.size(); ++r) {
                if (r)
                    m_out += "; ";
                field("start_pc=", annotation.locals[r].startPc);
                field(", length=", annotation.locals[r].length);
                field(", index=", annotation.locals[r].index);
            }
            m_out += '}';
            break;
        case T::exceptionParameter:
            field(", exception_index=", annotation.typeIndex);
            break;
        case T::classTypeParameter:
        case T::methodTypeParameter:
        case T::methodFormalParameter:
            field(", param_index=", annotation.parameter);
            break;
        case T::classTypeParameterBound:
        case T::methodTypeParameterBound:
            field(", param_index=", annotation.parameter);
            field(", bound_index=", annotation.bound);
            break;
        case T::classExtends:
        case T::throws_:
            field(", type_index=", annotation.typeIndex);
            break;
        case T::cast:
        case T::constructorInvocationTypeArgument:
        case T::methodInvocationTypeArgument:
        case T::constructorReferenceTypeArgument:
        case T::methodReferenceTypeArgument:
            field(", offset=", annotation.offset);
            field(", type_index=", annotation.typeIndex);
            break;
        default:
            break;
        }
        if (!annotation.path.empty()) {
            m_out += ", location=[";
            static constexpr const char* kSteps[] = {"ARRAY", "INNER_TYPE", "WILDCARD", "TYPE_ARGUMENT"};
            for (std::size_t s = 0; s < annotation.path.size(); ++s) {
                if (s)
                    m_out += ", ";
                m_out += kSteps[annotation.path[s].kind];
                if (annotation.path[s].kind == 3)
                    field("(", annotation.path[s].argument), m_out += ')';
            }
            m_out += ']';
        }
        End();
        Indent(+1);
        Begin();
        JavaAnnotation(annotation.annotation);
        End();
        Indent(-1);
    }
    Indent(-1);
    Rest(a, cur);
}

void CWriter::AnnotationDefault(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    CRawAnnotationReader reader(cur);
    SRawElementValue value;
    if (!reader.ReadElementValue(value)) {
        Fault(a, a.offset, "the default value " + reader.Reason());
        return;
    }
    Line("AnnotationDefault:");
    Indent(+1);
    Begin();
    m_out += "default_value: ";
    RawValue(value);
    End();
    Indent(+1);
    Begin();
    JavaValue(value);
    End();
    Indent(-2);
    Rest(a, cur);
}

void CWriter::InnerClasses(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Fits(cur.Pos(), 8ull * count)) {
        Short(a, cur);
        return;
    }
    if (count)
        Line("InnerClasses:");
    Indent(+1);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t inner = cur.ReadU2();
        const std::uint16_t outer = cur.ReadU2();
        const std::uint16_t name = cur.ReadU2();
        std::uint16_t flags = cur.ReadU2();
        // An interface is abstract by definition, so javap leaves the word out.
        if (flags & accInterface)
            flags = static_cast<std::uint16_t>(flags & ~accAbstract);
        Begin();
        AppendFlagWords(m_out, flags, kJavapInnerClassWords);
        if (name) {
            Index(name);
            m_out += "= ";
        }
        Index(inner);
        if (outer) {
            m_out += " of ";
            Index(outer);
        }
        m_out += ';';
        Tab();
        m_out += "// ";
        if (name) {
            m_text.AppendValue(m_out, name);
            m_out += '=';
        }
        m_text.AppendComment(m_out, inner);
        if (outer) {
            m_out += " of ";
            m_text.AppendComment(m_out, outer);
        }
        End();
    }
    Indent(-1);
    Rest(a, cur);
}

void CWriter::BootstrapMethods(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok()) {
        Short(a, cur);
        return;
    }
    Line("BootstrapMethods:");
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t start = cur.Pos();
        const std::uint16_t method = cur.ReadU2();
        const std::uint16_t arguments = cur.ReadU2();
        if (!cur.Fits(cur.Pos(), 2ull * arguments) || !cur.Ok()) {
            Fault(a, a.offset + start, "bootstrap method " + std::to_string(i) + " runs past the end of the attribute");
            return;
        }
        Indent(+1);
        Begin();
        AppendDecimal(m_out, i);
        m_out += ": ";
        Index(method);
        m_out += ' ';
        m_text.AppendValue(m_out, method);
        End();
        Indent(+1);
        Line("Method arguments:");
        Indent(+1);
        for (std::uint16_t j = 0; j < arguments; ++j) {
            const std::uint16_t argument = cur.ReadU2();
            Begin();
            Index(argument);
            m_out += ' ';
            m_text.AppendValue(m_out, argument);
            End();
        }
        Indent(-3);
    }
    Rest(a, cur);
}

void CWriter::Module(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    auto flagWords = [&](std::uint16_t flags, std::span<const SFlagWord> words) {
        for (const SFlagWord& word : words)
            if (flags & word.bit) {
                m_out += ' ';
                m_out += word.word;
            }
    };
    auto countLine = [&](std::uint16_t count, const char* what) {
        Begin();
        AppendDecimal(m_out, count);
        Tab();
        m_out += "// ";
        m_out += what;
        End();
    };
    auto versionLine = [&](std::uint16_t version) {
        Begin();
        Index(version);
        if (version) {
            Tab();
            m_out += "// ";
            m_text.AppendValue(m_out, version);
        }
        End();
    };
    auto indexFlags = [&](std::uint16_t index, std::uint16_t flags) {
        Index(index);
        m_out += ',';
        AppendHex(m_out, flags, 0);
        Tab();
        m_out += "// ";
        m_text.AppendValue(m_out, index);
    };
    auto fail = [&] {
        Indent(-1);
        Short(a, cur);
    };

    const std::uint16_t name = cur.ReadU2();
    const std::uint16_t flags = cur.ReadU2();
    const std::uint16_t version = cur.ReadU2();
    if (!cur.Ok())
        return Short(a, cur);
    Line("Module:");
    Indent(+1);
    Begin();
    indexFlags(name, flags);
    flagWords(flags, kModuleFlagNames);
    End();
    versionLine(version);

    const std::uint16_t requireCount = cur.ReadU2();
    if (!cur.Fits(cur.Pos(), 6ull * requireCount))
        return fail();
    countLine(requireCount, "requires");
    Indent(+1);
    for (std::uint16_t i = 0; i < requireCount; ++i) {
        const std::uint16_t index = cur.ReadU2();
        const std::uint16_t requiresFlags = cur.ReadU2();
        const std::uint16_t requiresVersion = cur.ReadU2();
        Begin();
        indexFlags(index, requiresFlags);
        flagWords(requiresFlags, kRequiresFlagNames);
        End();
        versionLine(requiresVersion);
    }
    Indent(-1);

    for (const char* what : {"exports", "opens"}) {
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Ok())
            return fail();
        countLine(count, what);
        Indent(+1);
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint16_t index = cur.ReadU2();
            const std::uint16_t packageFlags = cur.ReadU2();
            const std::uint16_t to = cur.ReadU2();
            if (!cur.Fits(cur.Pos(), 2ull * to) || !cur.Ok()) {
                Indent(-1);
                return fail();
            }
            Begin();
            indexFlags(index, packageFlags);
            flagWords(packageFlags, kPackageDirectiveFlagNames);
            if (to) {
                m_out += " to ... ";
                AppendDecimal(m_out, to);
            }
            End();
            Indent(+1);
            for (std::uint16_t j = 0; j < to; ++j) {
                const std::uint16_t target = cur.ReadU2();
                Begin();
                Index(target);
                Tab();
                m_out += "// ... to ";
                m_text.AppendValue(m_out, target);
                End();
            }
            Indent(-1);
        }
        Indent(-1);
    }

    const std::uint16_t uses = cur.ReadU2();
    if (!cur.Fits(cur.Pos(), 2ull * uses))
        return fail();
    countLine(uses, "uses");
    Indent(+1);
    for (std::uint16_t i = 0; i < uses; ++i) {
        Begin();
        IndexValue(cur.ReadU2());
        End();
    }
    Indent(-1);

    const std::uint16_t provides = cur.ReadU2();
    if (!cur.Ok())
        return fail();
    countLine(provides, "provides");
    Indent(+1);
    for (std::uint16_t i = 0; i < provides; ++i) {
        const std::uint16_t index = cur.ReadU2();
        const std::uint16_t with = cur.ReadU2();
        if (!cur.Fits(cur.Pos(), 2ull * with) || !cur.Ok()) {
            Indent(-1);
            return fail();
        }
        Begin();
        IndexValue(index);
        m_out += " with ... ";
        AppendDecimal(m_out, with);
        End();
        Indent(+1);
        for (std::uint16_t j = 0; j < with; ++j) {
            const std::uint16_t target = cur.ReadU2();
            Begin();
            Index(target);
            Tab();
            m_out += "// ... with ";
            m_text.AppendValue(m_out, target);
            End();
        }
        Indent(-1);
    }
    Indent(-2);
    Rest(a, cur);
}

void CWriter::Record(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok())
        return Short(a, cur);
    Line("Record:");
    Indent(+1);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t name = cur.ReadU2();
        const std::uint16_t descriptorIndex = cur.ReadU2();
        const std::uint16_t attributes = cur.ReadU2();
        std::vector<SAttribute> table;
        std::string_view signature;
        for (std::uint16_t j = 0; cur.Ok() && j < attributes; ++j) {
            SAttribute& attribute = table.emplace_back();
            attribute.name = Utf8(cur.ReadU2());
            attribute.length = cur.ReadU4();
            attribute.offset = a.offset + cur.Pos();
            if (cur.Ok() && attribute.name == "Signature")
                signature = Utf8(CByteCursor(m_image, attribute.offset).ReadU2());
            cur.Skip(attribute.length);
        }
        if (!cur.Ok()) {
            Indent(-1);
            return Fault(a, a.offset + cur.FailPos(), "component " + std::to_string(i) + " runs past the end of the attribute");
        }
        const std::string_view descriptor = Utf8(descriptorIndex);
        std::string type;
        if (!signature.empty()) {
            if (!CSignatureParser(signature).ParseField(type))
                type.clear();
        }
        if (type.empty()) {
            std::size_t pos = 0;
            type = DescriptorToType(descriptor, pos, true);
        }
        Begin();
        AppendModifiedUtf8(m_out, type);
        m_out += ' ';
        AppendModifiedUtf8(m_out, Utf8(name));
        m_out += ';';
        End();
        Indent(+1);
        Begin();
        m_out += "descriptor: ";
        AppendModifiedUtf8(m_out, descriptor);
        End();
        Attributes(table, Owner::component, 0);
        Indent(-1);
        Line("");
    }
    Indent(-1);
    Rest(a, cur);
}

} // namespace

CVerboseText::CVerboseText(const CJavaClass& javaClass, const CClassAttributes& attributes)
    : m_class(javaClass), m_attributes(attributes)
{
}

std::string CVerboseText::DateText(std::int64_t seconds)
{
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local))
        return "Jan 1, 1970";
    return std::string(kMonths[local.tm_mon % 12]) + " " + std::to_string(local.tm_mday) + ", " +
           std::to_string(local.tm_year + 1900);
}

bool CVerboseText::Append(std::string& out, const SSource& source, const std::function<bool()>& spill)
{
    const CAttributeIndex& index = m_attributes.Index();
    const CConstantPool& pool = index.Pool();
    const CPoolText text(m_class.m_image, pool);
    CWriter w(out, m_class, pool, text, m_problems);
    const std::span<const std::uint8_t> image(m_class.m_image);

    w.Line("Classfile " + ModifiedUtf8ToUtf8(source.path));
    w.Indent(+1);
    w.Begin();
    out += "Last modified ";
    out += DateText(source.modified);
    out += "; size ";
    AppendDecimal(out, m_class.m_fileSize);
    out += " bytes";
    w.End();
    w.Line("SHA-256 checksum " + CSha256::Hex(image));
    if (const SAttribute* file = index.FindClassAttribute("SourceFile"); file && file->length == 2) {
        std::string_view name;
        if (pool.Utf8View(pool.GetEntry(CByteCursor(image, file->offset).ReadU2()), name)) {
            w.Begin();
            out += "Compiled from \"";
            AppendModifiedUtf8(out, name);
            out += '"';
            w.End();
        }
    }
    w.Indent(-1);

    CDeclarationWriter declarations(m_class, m_attributes);
    declarations.SetVerbose(true);
    w.Begin();
    AppendModifiedUtf8(out, declarations.ClassDeclaration());
    w.End();

    // The pool ends where its last entry does (a Long or Double leaves the last slot empty).
    int last = pool.Count() - 1;
    if (last > 0 && pool.GetEntry(last) == CConstantPool::kNoEntry)
        --last;
    const std::size_t lastPos = pool.GetEntry(last);
    const std::size_t poolEnd = lastPos == CConstantPool::kNoEntry ? kHeaderEnd : lastPos + pool.EntrySizeAt(lastPos);
    CByteCursor cur(image, poolEnd);
    const std::uint16_t flags = cur.ReadU2();
    const std::uint16_t thisClass = cur.ReadU2();
    const std::uint16_t superClass = cur.ReadU2();
    const std::uint16_t interfaces = cur.ReadU2();
    cur.Skip(2ull * interfaces);
    std::uint16_t counts[2] = {};
    for (std::uint16_t& count : counts) {
        count = cur.ReadU2();
        for (std::uint16_t i = 0; cur.Ok() && i < count; ++i) {
            cur.Skip(6);
            const std::uint16_t attributes = cur.ReadU2();
            for (std::uint16_t j = 0; cur.Ok() && j < attributes; ++j) {
                cur.Skip(2);
                cur.Skip(cur.ReadU4());
            }
        }
    }
    const std::uint16_t classAttributes = cur.ReadU2();

    w.Indent(+1);
    w.Line("minor version: " + std::to_string(m_class.m_minorVersion));
    w.Line("major version: " + std::to_string(m_class.m_majorVersion));
    w.Begin();
    out += "flags: ";
    AppendFlags(out, flags, kClassFlagNames);
    w.End();
    w.Begin();
    out += "this_class: ";
    w.IndexValue(thisClass);
    w.End();
    w.Begin();
    out += "super_class: ";
    if (superClass)
        w.IndexValue(superClass);
    else
        w.Index(0);
    w.End();
    w.Begin();
    out += "interfaces: ";
    AppendDecimal(out, interfaces);
    out += ", fields: ";
    AppendDecimal(out, counts[0]);
    out += ", methods: ";
    AppendDecimal(out, counts[1]);
    out += ", attributes: ";
    AppendDecimal(out, classAttributes);
    w.End();
    w.Indent(-1);
    w.m_pDangling = &m_dangling;
    text.AppendSection(out, &m_dangling);
    if (!spill())
        return false;

    w.Line("{");
    for (std::size_t member = 0; member < m_class.m_members.size(); ++member) {
        const CJavaMember& javaMember = m_class.m_members[member];
        const bool field = javaMember.m_kind == kindField;
        // javap ends every field with an empty line, and puts one between methods.
        if (!field && member && m_class.m_members[member - 1].m_kind != kindField)
            w.Line("");
        w.m_ownerText = std::string(field ? "field " : "method ") + ModifiedUtf8ToUtf8(javaMember.m_name);
        m_memberOffsets.push_back(out.size());
        w.Indent(+1);
        w.Begin();
        AppendModifiedUtf8(out, declarations.MemberDeclaration(member));
        out += ';';
        w.End();
        w.Indent(+1);
        w.Begin();
        out += "descriptor: ";
        AppendModifiedUtf8(out, javaMember.m_descriptor);
        w.End();
        w.Begin();
        out += "flags: ";
        if (field)
            AppendFlags(out, javaMember.m_access, kFieldFlagNames);
        else
            AppendFlags(out, javaMember.m_access, kMethodFlagNames);
        w.End();
        w.Attributes(index.MemberAttributes(member), field ? Owner::field : Owner::method, member);
        w.Indent(-2);
        if (field)
            w.Line("");
        if (!spill())
            return false;
    }
    w.Line("}");
    w.m_ownerText = "the class";
    w.Attributes(index.ClassAttributes(), Owner::classFile, 0);
    return spill();
}

bool CVerboseText::AppendStackMapTable(std::string& out, const CJavaClass& javaClass, const CClassAttributes& attributes,
                                       std::size_t member, int indent)
{
    const CAttributeIndex& index = attributes.Index();
    const SAttribute* code = index.FindMemberAttribute(member, "Code");
    if (!code)
        return true;
    const CConstantPool& pool = index.Pool();
    const CPoolText text(javaClass.m_image, pool);
    std::vector<SProblem> problems;
    CWriter w(out, javaClass, pool, text, problems);
    w.Indent(indent / 2);
    const std::span<const std::uint8_t> image(javaClass.m_image);
    CByteCursor cur(image.subspan(code->offset, code->length), 4);
    const std::uint32_t codeLength = cur.ReadU4();
    if (codeLength > CCodeAttribute::kMaxCodeLength || !cur.Skip(codeLength) || !cur.Skip(8ull * cur.ReadU2()))
        return true;
    const std::uint16_t count = cur.ReadU2();
    for (std::uint16_t i = 0; cur.Ok() && i < count; ++i) {
        SAttribute inner;
        const std::uint16_t name = cur.ReadU2();
        inner.length = cur.ReadU4();
        inner.offset = code->offset + cur.Pos();
        if (!cur.Skip(inner.length))
            break;
        pool.Utf8View(pool.GetEntry(name), inner.name);
        if (inner.name == "StackMapTable")
            w.StackMap(inner, codeLength);
    }
    return problems.empty();
}
