/*
 * Writes one class as text in the layout of javap's verbose output: file header, declaration,
 * class head, constant pool, members, then the class's attributes. CVerboseText::Append sets that
 * order and hands its string to a CWriter, whose Attribute picks a decoder by attribute name. The
 * decoders read raw bytes through a bounds-checked cursor and put out lines between Begin and End
 * at a shared indent level. Malformed content becomes an error line in the text and an entry in
 * the problem list, and writing goes on with what follows. AppendStackMapTable uses the same
 * writer for a single method's stack map frames.
 */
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
#include "TypeAnnotationText.h"

#include <ctime>
#include <span>

namespace {

// Comments start 40 columns after the line's indent, as javap's tab does.
constexpr std::size_t kCommentColumn = 40;
// 4 + 2 + 2 + 2 bytes. ReadClassHead takes this as the pool's end when the pool gives no last
// entry to measure from.
constexpr std::size_t kHeaderEnd = 10;  // magic, versions, constant_pool_count

// Digits come out lowest first, so they are collected in a buffer and copied backwards. width is a
// minimum, not a limit: 0x19 with width 4 gives "0019", with width 0 gives "19". The loop runs at
// least once, so zero still yields "0", and eight places hold the whole of a 32-bit value.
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
    // Starts as the full mask and loses each bit that gets a word, so what remains is exactly what
    // names does not cover. If names held just a word for 0x0001, flags 0x9001 would give that
    // word and then 0x9000. The separator turns from a blank into a comma after the first item,
    // whichever kind that is.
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

// The attributes of a Code attribute, after its code of codeLength bytes and its handlers,
// as far as they lie in it.
std::vector<SAttribute> CodeAttributes(std::span<const std::uint8_t> image, const CConstantPool& pool,
                                       const SAttribute& code, std::size_t codeLength, std::size_t handlers)
{
    std::vector<SAttribute> table;
    // The cursor starts behind max_stack, max_locals, code_length (2 + 2 + 4 bytes) and the code.
    // The skip then passes the handler count and 8 bytes a handler. With 5 bytes of code and one
    // handler it starts at 13 and finds the attribute count at 23.
    CByteCursor cur(image.subspan(code.offset, code.length), 8 + codeLength);
    cur.Skip(2 + 8ull * handlers);
    const std::uint16_t count = cur.ReadU2();
    for (std::uint16_t i = 0; cur.Ok() && i < count; ++i) {
        SAttribute inner;
        const std::uint16_t nameIndex = cur.ReadU2();
        inner.length = cur.ReadU4();
        // The cursor counts from the start of the Code attribute, but SAttribute offsets count
        // from the start of the image, because Info cuts its span from the whole image. Leaving
        // out code.offset would make the nested decoders read the wrong bytes.
        inner.offset = code.offset + static_cast<std::uint32_t>(cur.Pos());
        // An attribute that claims more bytes than the Code attribute has left ends the table
        // here. Those before it are kept, and everything that enters the table can be cut out by
        // Info without a further check.
        if (!cur.Skip(inner.length))
            break;
        pool.Utf8(nameIndex, inner.name);
        table.push_back(inner);
    }
    return table;
}

// Where an attribute sits, for the limits of what its attributes mean.
enum class Owner { classFile, field, method, code, component };

// Writes the text line by line at javap's indentation (two blanks a level),
// each line trimmed of trailing blanks as javap leaves it.
class CWriter
{
public:
    // The writer keeps references to its arguments and a span over the class's image, so they must
    // outlive it. Since out is shared and not copied, callers may append to the same string
    // directly between Begin and End.
    CWriter(std::string& out, const CJavaClass& javaClass, const CConstantPool& pool, const CPoolText& text,
            std::vector<SProblem>& problems)
        : m_out(out), m_class(javaClass), m_image(javaClass.m_image), m_pool(pool), m_text(text),
          m_problems(problems)
    {
    }

    // Lines.
    void Begin()
    {
        // Remembered as a position rather than a pointer, because the string may reallocate while
        // the line grows. Tab and End both measure from it, so one line must be ended before the
        // next is begun. It is set afresh for each line, which lets the caller empty the string
        // between lines.
        m_lineStart = m_out.size();
        m_out.append(2 * static_cast<std::size_t>(m_indent), ' ');
    }
    void End()
    {
        // Trimming here lets the decoders append padding or a blank after each word without caring
        // which one comes last. A line that got nothing but its indent ends up empty, which is how
        // Line("") makes a blank line.
        TrimLine(m_out, m_lineStart);
        m_out += '\n';
    }
    void Line(std::string_view text)
    {
        Begin();
        m_out += text;
        End();
    }
    // The column moves with the indent: at level 2 the comment starts at column 44 of the line,
    // counted from where Begin started it.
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
    // The offset is absolute in the image. subspan does no range check of its own, so offset and
    // length must already be known to lie inside the image. CodeAttributes and Record make sure of
    // that for the nested tables they build.
    std::span<const std::uint8_t> Info(const SAttribute& a) const { return std::span(m_image).subspan(a.offset, a.length); }
    // The line that says where and why an attribute could not be written to its end.
    void Fault(const SAttribute& attribute, std::size_t offset, const std::string& reason)
    {
        // A fault is told twice: as a line in the text, at the place where the attribute stands,
        // and as a problem that also names the owner. It opens a line of its own, so it must be
        // called between lines. Called after Begin, it would overwrite the start of the unfinished
        // line. The offset is expected as a position in the file, not in the attribute.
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
        // FailPos is relative to the attribute, since the cursor was made over its bytes alone.
        // Adding the attribute's offset turns it into a file position.
        Fault(attribute, attribute.offset + cur.FailPos(), "runs past the end of the attribute");
    }
    // An attribute whose length says more than its contents hold.
    bool Rest(const SAttribute& attribute, const CByteCursor& cur)
    {
        // A failed read is checked first, because the position says nothing useful once the cursor
        // has run out. After that the position must equal the declared length: a two-byte index in
        // an attribute of length 4 is told as 2 bytes past its contents, at offset + 2. Callers
        // that have printed their rows already ignore the result and use the call just for its
        // message.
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
        // The outcome of the lookup is not passed on, so a caller gets no sign that the index was
        // wrong. Code that must tell the two cases apart, such as JavaAnnotation, asks the pool
        // itself.
        std::string_view text;
        m_pool.Utf8View(m_pool.GetEntry(index), text);
        return text;
    }

    // Takes why a row of the code's tables named what the pool does not hold, if it did.
    void Dangling(const char* where, std::size_t row, const std::string& why)
    {
        // The list is dereferenced without a null check. That holds because callers pass the row
        // writers a string for the reason only when m_pDangling is set, so a non-empty reason
        // implies a list. A new caller has to keep to this.
        if (!why.empty())
            m_pDangling->push_back({m_codeOffset, CodeProblem(m_codeMember, where + std::to_string(row), why)});
    }

    // The frame of a table attribute: a count (a u1 where byteCount, else a u2) of rows;
    // rows of a fixed size must all lie in the attribute, else the count must be there.
    // Then the title line (unless empty, or the table is and titleWhenEmpty is false), the
    // header one level in, each row one level in, and the check that nothing follows.
    struct STable {
        // This is a view. Callers that build the title from the attribute's name therefore hold
        // the std::string in a local variable that lives through the whole call to Table.
        std::string_view title;
        std::size_t rowSize = 0;  // 0 for rows of their own sizes
        std::string_view header = {};
        bool byteCount = false;
        bool titleWhenEmpty = true;
    };
    // row(cursor, i) writes row i; false when it met a fault (and told it): the table ends there.
    template <class Row>
    void Table(const SAttribute& a, const STable& frame, Row row)
    {
        CByteCursor cur(Info(a));
        const std::uint16_t count = frame.byteCount ? cur.ReadU1() : cur.ReadU2();
        // With fixed rows the whole table is checked before anything is written: 3 rows of 4 bytes
        // need 12 bytes after the count, or the fault line is all that appears. That is why row
        // writers with a rowSize read without looking at the cursor. With rowSize 0 just the count
        // can be checked here, and each row must check itself.
        if (frame.rowSize ? !cur.Fits(cur.Pos(), frame.rowSize * count) : !cur.Ok())
            return Short(a, cur);
        if (!frame.title.empty() && (count || frame.titleWhenEmpty))
            Line(frame.title);
        Indent(+1);
        if (!frame.header.empty())
            Line(frame.header);
        // When a row gives up it has told the fault already, and the cursor may stand in the
        // middle of a row. The check for left-over bytes is then skipped, since it would add a
        // second message about the same damage. A row must leave the indent as it found it,
        // because only the table's own level is undone here.
        for (std::uint16_t i = 0; i < count; ++i) {
            if (!row(cur, i)) {
                Indent(-1);
                return;
            }
        }
        Indent(-1);
        Rest(a, cur);
    }
    // " WORD" for each bit of flags that words names.
    void FlagWords(std::uint16_t flags, std::span<const SFlagWord> words)
    {
        // Each word brings its own leading blank, so the result can follow a pool value or a bare
        // "//" directly. Bits that have no word leave no trace here, unlike in AppendFlags, so
        // callers print the number as well.
        for (const SFlagWord& word : words)
            if (flags & word.bit) {
                m_out += ' ';
                m_out += word.word;
            }
    }
    // "3" and, after the tab, "// what".
    void CountLine(std::uint16_t count, const char* what)
    {
        Begin();
        AppendDecimal(m_out, count);
        Tab();
        m_out += "// ";
        m_out += what;
        End();
    }

    // One u2 index: "NAME: " and what write makes of it.
    template <class Write>
    void Single(const SAttribute& attribute, Write write);
    // Deprecated, Synthetic: "NAME: true".
    void Marker(const SAttribute& attribute);
    void Exceptions(const SAttribute& attribute);
    void LineNumbers(const SAttribute& attribute);
    void MethodParameters(const SAttribute& attribute);
    void EnclosingMethod(const SAttribute& attribute);
    void SourceDebugExtension(const SAttribute& attribute);
    void ModuleTarget(const SAttribute& attribute);
    void ModuleResolution(const SAttribute& attribute);
    void ModuleHashes(const SAttribute& attribute);
    void Code(const SAttribute& attribute, std::size_t member);
    void LocalTable(const SAttribute& attribute, bool types);
    void Annotations(const SAttribute& attribute);
    void ParameterAnnotations(const SAttribute& attribute);
    void TypeAnnotations(const SAttribute& attribute);
    void AnnotationDefault(const SAttribute& attribute);
    void InnerClasses(const SAttribute& attribute);
    void BootstrapMethods(const SAttribute& attribute);
    void Module(const SAttribute& attribute);
    // The Module attribute's parts, each false when it runs past the attribute.
    bool Requires(CByteCursor& cur);
    bool PackageDirectives(CByteCursor& cur, const char* what);
    bool Uses(CByteCursor& cur);
    bool Provides(CByteCursor& cur);
    // A directive's count u2 indexes, one a line one level in, each with comment and what it names.
    void Targets(CByteCursor& cur, std::uint16_t count, const char* comment);
    // "#N,FLAGS" and, after the tab, what index names.
    void IndexFlags(std::uint16_t index, std::uint16_t flags)
    {
        Index(index);
        m_out += ',';
        // No 0x and no padding: index 6 with flags 0x8000 gives "#6,8000", and flags of zero give
        // "#6,0".
        AppendHex(m_out, flags, 0);
        Tab();
        m_out += "// ";
        m_text.AppendValue(m_out, index);
    }
    // A version's "#N" line, with what it names unless it is 0.
    void VersionLine(std::uint16_t version)
    {
        Begin();
        Index(version);
        if (version) {
            Tab();
            m_out += "// ";
            m_text.AppendValue(m_out, version);
        }
        End();
    }
    void Record(const SAttribute& attribute);
    void Unknown(const SAttribute& attribute);
    // A u2 count and that many u2 indexes, one a line: NestMembers, PermittedSubclasses.
    void ClassList(const SAttribute& attribute, bool dotted, bool comment);

    // An annotation's raw form, "#18(#19=e#20.#21)", and its Java form, one line an element.
    void RawAnnotation(const SRawAnnotation& annotation);
    void RawValue(const SRawElementValue& value);
    void JavaAnnotation(const SRawAnnotation& annotation);
    void JavaValue(const SRawElementValue& value);
    // A type annotation at "N: " with its target and path, its Java form indented under it.
    void TypeAnnotationEntry(std::size_t i, const STypeAnnotation& annotation);
    // An annotation at "N: " with its Java form indented under it.
    void AnnotationEntry(std::size_t i, const SRawAnnotation& annotation)
    {
        Begin();
        AppendDecimal(m_out, i);
        m_out += ": ";
        RawAnnotation(annotation);
        End();
        // JavaAnnotation starts in the line opened below and may close it and open others. The End
        // after it closes whichever line is open by then.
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
    // Counted in levels of two blanks, not in columns. Code that hands the indent to a free
    // function multiplies it by two first.
    int m_indent = 0;
    // The method whose Code attribute is being written, and where its code starts.
    std::size_t m_codeMember = 0;
    std::size_t m_codeOffset = 0;
};

// Chooses the decoder by name alone, except that Code counts just in a method and StackMapTable
// just inside Code. Elsewhere those two fall through to Unknown, which dumps the bytes, so an
// attribute with no decoder here still shows up. The last argument has two meanings: the index of
// the member, needed by Code, but the length of the code in bytes when a StackMapTable is passed.
void CWriter::Attribute(const SAttribute& a, Owner owner, std::size_t member)
{
    const std::string_view name = a.name;
    if (name == "Code" && owner == Owner::method)
        Code(a, member);
    else if (name == "ConstantValue" || name == "NestHost")
        Single(a, [&](std::uint16_t index) { m_text.AppendComment(m_out, index); });
    else if (name == "Signature" || name == "ModuleMainClass")
        Single(a, [&](std::uint16_t index) { IndexValue(index); });
    else if (name == "SourceFile")
        Single(a, [&](std::uint16_t index) {
            m_out += '"';
            AppendModifiedUtf8(m_out, Utf8(index));
            m_out += '"';
        });
    else if (name == "Deprecated" || name == "Synthetic")
        Marker(a);
    else if (name == "Exceptions")
        Exceptions(a);
    else if (name == "LineNumberTable")
        LineNumbers(a);
    else if (name == "LocalVariableTable" || name == "LocalVariableTypeTable")
        LocalTable(a, name == "LocalVariableTypeTable");
    else if (name == "StackMapTable" && owner == Owner::code)
        StackMap(a, static_cast<std::uint32_t>(member));
    else if (name == "RuntimeVisibleAnnotations" || name == "RuntimeInvisibleAnnotations")
        Annotations(a);
    else if (name == "RuntimeVisibleParameterAnnotations" || name == "RuntimeInvisibleParameterAnnotations")
        ParameterAnnotations(a);
    else if (name == "RuntimeVisibleTypeAnnotations" || name == "RuntimeInvisibleTypeAnnotations")
        TypeAnnotations(a);
    else if (name == "AnnotationDefault")
        AnnotationDefault(a);
    else if (name == "MethodParameters")
        MethodParameters(a);
    else if (name == "InnerClasses")
        InnerClasses(a);
    else if (name == "EnclosingMethod")
        EnclosingMethod(a);
    else if (name == "NestMembers" || name == "PermittedSubclasses")
        ClassList(a, false, false);
    else if (name == "ModulePackages")
        ClassList(a, true, true);
    else if (name == "BootstrapMethods")
        BootstrapMethods(a);
    else if (name == "Module")
        Module(a);
    else if (name == "Record")
        Record(a);
    else if (name == "SourceDebugExtension")
        SourceDebugExtension(a);
    else if (name == "ModuleTarget")
        ModuleTarget(a);
    else if (name == "ModuleResolution")
        ModuleResolution(a);
    else if (name == "ModuleHashes")
        ModuleHashes(a);
    else
        Unknown(a);
}

// The length is checked before the line is begun, so an attribute that is not exactly two bytes
// long yields a fault line and no value. write runs inside the open line: it may append and call
// Tab, but must not begin or end a line.
template <class Write>
void CWriter::Single(const SAttribute& a, Write write)
{
    CByteCursor cur(Info(a));
    const std::uint16_t index = cur.ReadU2();
    if (!Rest(a, cur))
        return;
    Begin();
    AppendModifiedUtf8(m_out, a.name);
    m_out += ": ";
    write(index);
    End();
}

// The name is the entire message of such an attribute, so any content is a fault, told at its
// first byte, and the "true" line is then left out.
void CWriter::Marker(const SAttribute& a)
{
    if (a.length != 0)
        return Fault(a, a.offset, "has length " + std::to_string(a.length) + " where it holds nothing");
    Begin();
    AppendModifiedUtf8(m_out, a.name);
    m_out += ": true";
    End();
}

// Does not use Table, because the classes share one line with commas between them instead of
// taking a row each. With a count of 0 the line is just "throws", its trailing blank trimmed.
void CWriter::Exceptions(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Fits(cur.Pos(), 2ull * count))
        return Short(a, cur);
    Line("Exceptions:");
    Indent(+1);
    Begin();
    m_out += "throws ";
    for (std::uint16_t i = 0; i < count; ++i) {
        if (i)
            m_out += ", ";
        // The name goes through a string of its own so that DotSlashes touches nothing else:
        // java/io/IOException becomes java.io.IOException before it joins the line.
        std::string value;
        m_text.AppendValue(value, cur.ReadU2());
        DotSlashes(value.data(), value.size());
        m_out += value;
    }
    End();
    Indent(-1);
    Rest(a, cur);
}

void CWriter::LineNumbers(const SAttribute& a)
{
    Table(a, {"LineNumberTable:", 4}, [&](CByteCursor& cur, std::uint16_t) {
        const std::uint16_t pc = cur.ReadU2();
        const std::uint16_t line = cur.ReadU2();
        Begin();
        m_out += "line ";
        AppendDecimal(m_out, line);
        m_out += ": ";
        AppendDecimal(m_out, pc);
        End();
        return true;
    });
}

void CWriter::MethodParameters(const SAttribute& a)
{
    // The last value makes Table read a one-byte count, as this attribute stores it. Each row is
    // two u2 values, a name index and the flags.
    const STable frame{"MethodParameters:", 4, "Name                           Flags", true};
    Table(a, frame, [&](CByteCursor& cur, std::uint16_t) {
        const std::uint16_t nameIndex = cur.ReadU2();
        const std::uint16_t flags = cur.ReadU2();
        Begin();
        const std::size_t start = m_out.size();
        if (nameIndex)
            m_text.AppendValue(m_out, nameIndex);
        else
            m_out += "<no name>";
        // The name is padded to 31 columns so that the flag words line up under "Flags" in the
        // header. The width is counted in bytes as appended. A name of 31 bytes or more is written
        // whole, without padding.
        const std::size_t width = m_out.size() - start;
        if (width < 31)
            m_out.append(31 - width, ' ');
        if (flags & accFinal)
            m_out += "final ";
        if (flags & accMandated)
            m_out += "mandated ";
        if (flags & accSynthetic)
            m_out += "synthetic";
        End();
        return true;
    });
}

void CWriter::EnclosingMethod(const SAttribute& a)
{
    CByteCursor cur(Info(a));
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
    // A method index of 0 means that no method directly encloses the class, so the comment then
    // ends with the class name. Otherwise the index leads to a NameAndType entry, of which just
    // the name is shown, without the descriptor. The class name was built apart so that its
    // slashes could be turned into dots.
    if (methodIndex) {
        m_out += '.';
        m_text.AppendValue(m_out, m_pool.NameAndType(methodIndex).nameIndex);
    }
    End();
}

void CWriter::SourceDebugExtension(const SAttribute& a)
{
    Line("SourceDebugExtension:");
    Indent(+1);
    const auto bytes = Info(a);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    // There is no count: the text fills the attribute. A run of line break characters counts as
    // one break, so "a\r\n\r\nb" gives the two lines "a" and "b". The test for pos == 0 keeps one
    // empty line when the text itself starts with a break. Empty content leaves just the title.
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
}

void CWriter::ModuleTarget(const SAttribute& a)
{
    CByteCursor cur(Info(a));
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
}

void CWriter::ModuleResolution(const SAttribute& a)
{
    static constexpr SFlagWord kResolutionWords[] = {{0x0001, "DO_NOT_RESOLVE_BY_DEFAULT"},
                                                     {0x0002, "WARN_DEPRECATED"},
                                                     {0x0004, "WARN_DEPRECATED_FOR_REMOVAL"},
                                                     {0x0008, "WARN_INCUBATING"}};
    CByteCursor cur(Info(a));
    const std::uint16_t flags = cur.ReadU2();
    if (!Rest(a, cur))
        return;
    Line("ModuleResolution:");
    Indent(+1);
    Begin();
    AppendHex(m_out, flags, 0);
    Tab();
    // No blank after the slashes, since FlagWords puts one before each word. Flags 0x0009 give "9"
    // and, after the tab, "// DO_NOT_RESOLVE_BY_DEFAULT WARN_INCUBATING".
    m_out += "//";
    FlagWords(flags, kResolutionWords);
    End();
    Indent(-1);
}

void CWriter::ModuleHashes(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t algorithm = cur.ReadU2();
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok())
        return Short(a, cur);
    Line("ModuleHashes:");
    Indent(+1);
    Begin();
    m_out += "algorithm: ";
    IndexValue(algorithm);
    End();
    CountLine(count, "hashes");
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t module = cur.ReadU2();
        const std::uint16_t length = cur.ReadU2();
        const auto hash = cur.ReadBytes(length);
        // The row is checked before its first line is begun, so a hash that is cut short leaves no
        // half-written row. The break needs no message of its own: the cursor stays failed, and
        // the Rest at the end reports it.
        if (!cur.Ok())
            break;
        // The module is named as it is, without the quotes of the Module attribute.
        Begin();
        Index(module);
        Tab();
        m_out += "// ";
        if (m_pool.TagOf(module) == CConstantPool::tagModule)
            AppendModifiedUtf8(m_out, Utf8(m_pool.NameIndex(module)));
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
}

void CWriter::Unknown(const SAttribute& a)
{
    // javap sets the name two blanks in and the bytes three, in capitals.
    auto upperHex = [&](std::uint32_t value, int width) {
        // AppendHex writes small letters, so the digits just added are raised afterwards: 0x1f
        // becomes "1F". Starting at the old end of the string keeps the rest of the line as it is,
        // and decimal digits lie below 'a' and are left alone.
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
    // Each byte brings a blank in front, which makes the third blank of the margin. After a
    // sixteenth byte a new line is open already, so 16 bytes give one full line and then an empty
    // one, because End trims the waiting margin. An attribute without content gives the empty line
    // alone.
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
    const std::string title = std::string(a.name) + ':';
    Table(a, {title, 2}, [&](CByteCursor& cur, std::uint16_t) {
        const std::uint16_t index = cur.ReadU2();
        Begin();
        if (comment) {
            Index(index);
            Tab();
            m_out += "// ";
        }
        // The start is kept as an offset because AppendValue may move the string's storage, and
        // the pointer is formed after that. DotSlashes then works on the name alone, not on the
        // "// " before it, whose slashes would otherwise turn into dots as well.
        const std::size_t start = m_out.size();
        m_text.AppendValue(m_out, index);
        if (dotted)
            DotSlashes(m_out.data() + start, m_out.size() - start);
        End();
        return true;
    });
}

void CWriter::Code(const SAttribute& a, std::size_t member)
{
    CCodeAttribute code;
    // Decoding can fail part of the way. If no code came out of it, the faults are all there is to
    // show. Otherwise what was decoded is written as usual and the faults follow at the end of
    // this block.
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
    std::size_t args = (method.m_access & accStatic) ? 0 : 1;
    const std::string_view descriptor = method.m_descriptor;
    // When there is no '(' find gives npos, and adding 1 wraps that to 0, which the test pos != 0
    // catches. Each pass moves over one whole type, so an instance method with
    // "(ILjava/lang/String;[J)V" counts 1 + 3 = 4. A long or double counts once here, not as two
    // slots.
    for (std::size_t pos = descriptor.find('(') + 1; pos != 0 && pos < descriptor.size() && descriptor[pos] != ')';) {
        const std::size_t before = pos;
        SkipDescriptorType(descriptor, pos);
        // If the position did not move, the descriptor holds something that is no type. Without
        // this check the loop would run forever.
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
    // Must be set before the handler rows and the nested attributes are written: Dangling reads
    // both values to say which method, and which place in the file, a bad row belongs to.
    m_codeMember = member;
    m_codeOffset = code.m_codeOffset;
    std::string fault;
    // The indent is handed over in columns, as this function writes its lines straight into the
    // string and knows nothing of the writer's levels. On failure the text written so far stays,
    // the reason goes to the problem list and the rest of the attribute is still written.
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
    for (const SAttribute& inner : CodeAttributes(m_image, m_pool, a, code.m_code.size(), code.m_handlers.size()))
        Attribute(inner, Owner::code, inner.name == "StackMapTable" ? code.m_code.size() : member);
    for (const auto& problem : code.m_problems)
        Fault(a, problem.offset, problem.reason);
    Indent(-1);
}

void CWriter::LocalTable(const SAttribute& a, bool types)
{
    // Both tables have the same row of five u2 values, 10 bytes, and so share this code. They
    // differ in the title and in what the fourth value names: a descriptor in one, a generic
    // signature in the other.
    const STable frame{types ? "LocalVariableTypeTable:" : "LocalVariableTable:", 10, "Start  Length  Slot  Name   Signature"};
    Table(a, frame, [&](CByteCursor& cur, std::uint16_t i) {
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
        return true;
    });
}

void CWriter::StackMap(const SAttribute& a, std::uint32_t codeLength)
{
    CStackMapTable table;
    const bool clean = table.Decode(Info(a), a.offset, codeLength);
    // When even the count could not be read, a title line would show a number that is not in the
    // file, so the fault stands alone. The case is recognised by the words of the fault text, so a
    // change of that wording in CStackMapTable has to be carried over to this test.
    if (!clean && table.m_frames.empty() && table.m_fault.find("number_of_entries") != std::string::npos) {
        Fault(a, table.m_faultOffset, table.m_fault);
        return;
    }
    Begin();
    m_out += "StackMapTable: number_of_entries = ";
    // This is the count the table declares. When decoding stops early, fewer frames than this
    // follow, and then the fault line.
    AppendDecimal(m_out, table.m_count);
    End();
    Indent(+1);
    // Every item gets a blank in front and a comma behind, the last one a blank instead: "locals =
    // [ a, b ]". An empty list never enters the loop and gives "locals = []".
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
        // These three tests decide which lines a frame type has. Types 0 to 63 need none, as the
        // type number itself holds the offset. Types 64 to 127 show just the stack entry, 247 adds
        // the explicit offset, 248 to 251 have the offset alone, 252 to 254 the offset and the
        // locals, and 255 all three.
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

// Writes into the line that is open and calls RawValue, which calls back for nested annotations.
// The indexes are printed as read, with no look at the pool, so this form can be written even when
// they name nothing fitting.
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
        // Relies on the reader having stored exactly the nested annotation for this tag: front()
        // on an empty vector is undefined. JavaValue makes the same assumption.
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
    // The remaining tags, such as numbers, strings and classes, carry a single index, written
    // behind the tag letter: "s#7".
    default:
        m_out += value.tag;
        Index(value.index);
        break;
    }
}

// Expects an open line and leaves one open, though not always the same one. Without elements it
// just adds the type. With elements it ends the line after "(", writes each element on a line one
// level deeper and opens a new line for ")". The caller's End works in both cases, and a nested
// annotation can be followed by a comma or a bracket.
void CWriter::JavaAnnotation(const SRawAnnotation& annotation)
{
    std::string_view descriptor;
    std::size_t pos = 0;
    if (m_pool.Utf8View(m_pool.GetEntry(annotation.typeIndex), descriptor) && !descriptor.empty()) {
        std::string type = DescriptorToType(descriptor, pos, true);
        // The descriptor must be used up to its end. If characters follow the type, as in
        // "Lorg/A;x", the text is no valid type name and the bare "#N" is written instead.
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
    // The pool keeps byte, short, char and boolean values as Integer entries, so the tag alone
    // tells them apart. That is why a cast is written for the first two and a character or a word
    // for the others.
    case 'B':
        m_out += "(byte) ";
        m_text.AppendValue(m_out, value.index);
        break;
    case 'S':
        m_out += "(short) ";
        m_text.AppendValue(m_out, value.index);
        break;
    case 'C':
        m_out += '\'';
        if (m_pool.TagOf(value.index) == CConstantPool::tagInteger)
            AppendUtf8CodePoint(m_out, static_cast<std::uint16_t>(m_pool.Bits32(value.index)));
        else
            m_out += "???";
        m_out += '\'';
        break;
    case 'Z':
        if (m_pool.TagOf(value.index) == CConstantPool::tagInteger)
            m_out += m_pool.Bits32(value.index) ? "true" : "false";
        else
            m_out += "???";
        break;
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
    const std::string title = std::string(a.name) + ':';
    Table(a, {title}, [&](CByteCursor& cur, std::uint16_t i) {
        CRawAnnotationReader reader(cur);
        SRawAnnotation annotation;
        // Kept because the reader works on this same cursor and has moved it by the time it fails.
        // The fault then points at the first byte of the annotation rather than somewhere inside
        // it. Sharing the cursor is also what leaves it at the next row after success.
        const std::size_t start = cur.Pos();
        if (!reader.ReadAnnotation(annotation)) {
            Fault(a, a.offset + start, "annotation " + std::to_string(i) + " " + reader.Reason());
            return false;
        }
        AnnotationEntry(i, annotation);
        return true;
    });
}

void CWriter::ParameterAnnotations(const SAttribute& a)
{
    const std::string title = std::string(a.name) + ':';
    // The outer count is one byte here, and each parameter holds a u2 count and that many
    // annotations. Row sizes vary, so this row checks the inner count itself.
    Table(a, {title, 0, {}, true}, [&](CByteCursor& cur, std::uint16_t parameter) {
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Ok()) {
            Short(a, cur);
            return false;
        }
        Begin();
        m_out += "parameter ";
        AppendDecimal(m_out, parameter);
        m_out += ':';
        End();
        Indent(+1);
        CRawAnnotationReader reader(cur);
        for (std::uint16_t i = 0; i < count; ++i) {
            SRawAnnotation annotation;
            const std::size_t start = cur.Pos();
            if (!reader.ReadAnnotation(annotation)) {
                Fault(a, a.offset + start,
                      "parameter " + std::to_string(parameter) + " annotation " + std::to_string(i) + " " + reader.Reason());
                // Undoes the level this row opened for its annotations. Table takes back just its
                // own level when a row fails, so without this the rest of the text would stay
                // shifted by two blanks.
                Indent(-1);
                return false;
            }
            AnnotationEntry(i, annotation);
        }
        Indent(-1);
        return true;
    });
}

void CWriter::TypeAnnotations(const SAttribute& a)
{
    const std::string title = std::string(a.name) + ':';
    Table(a, {title}, [&](CByteCursor& cur, std::uint16_t i) {
        CTypeAnnotationReader reader(cur);
        STypeAnnotation annotation;
        const std::size_t start = cur.Pos();
        if (!reader.Read(annotation)) {
            Fault(a, a.offset + start, "type annotation " + std::to_string(i) + " " + reader.Reason());
            return false;
        }
        TypeAnnotationEntry(i, annotation);
        return true;
    });
}

void CWriter::TypeAnnotationEntry(std::size_t i, const STypeAnnotation& annotation)
{
    Begin();
    AppendDecimal(m_out, i);
    m_out += ": ";
    RawAnnotation(annotation.annotation);
    m_out += ": ";
    m_out += STypeAnnotation::TargetName(annotation.targetType);
    for (const auto& [label, value] : annotation.TargetFields()) {
        m_out += ", ";
        m_out += label;
        m_out += '=';
        AppendDecimal(m_out, value);
    }
    // This kind of target holds a list of ranges rather than fixed fields, so the loop above
    // cannot show it. Ranges are separated by "; " and the values inside one by ", ":
    // "{start_pc=0, length=8, index=1; start_pc=20, length=4, index=2}".
    if (STypeAnnotation::InfoOf(annotation.targetType) == STypeAnnotation::Info::localVariable) {
        m_out += ", {";
        for (std::size_t r = 0; r < annotation.locals.size(); ++r) {
            const STypeAnnotation::SLocalRange& range = annotation.locals[r];
            m_out += r ? "; start_pc=" : "start_pc=";
            AppendDecimal(m_out, range.startPc);
            m_out += ", length=";
            AppendDecimal(m_out, range.length);
            m_out += ", index=";
            AppendDecimal(m_out, range.index);
        }
        m_out += '}';
    }
    if (!annotation.path.empty()) {
        m_out += ", location=[";
        for (std::size_t step = 0; step < annotation.path.size(); ++step) {
            if (step)
                m_out += ", ";
            m_out += PathStepName(annotation.path[step].kind);
            // Kind 3 is a step into a type argument, the one kind that needs a number to say
            // which: "TYPE_ARGUMENT(0)" is the first. For the other kinds the number carries
            // nothing and is left out.
            if (annotation.path[step].kind == 3) {
                m_out += '(';
                AppendDecimal(m_out, annotation.path[step].argument);
                m_out += ')';
            }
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

void CWriter::AnnotationDefault(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    CRawAnnotationReader reader(cur);
    SRawElementValue value;
    // The attribute is one value with no count before it, so it does not go through Table. The
    // value is read whole before the title is written, so a damaged one leaves just the fault
    // line. Left-over bytes are reported after the value, at the title's level.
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
    Table(a, {"InnerClasses:", 8, {}, false, false}, [&](CByteCursor& cur, std::uint16_t) {
        const std::uint16_t inner = cur.ReadU2();
        const std::uint16_t outer = cur.ReadU2();
        const std::uint16_t name = cur.ReadU2();
        std::uint16_t flags = cur.ReadU2();
        // An interface is abstract by definition, so javap leaves the word out.
        if (flags & accInterface)
            flags = static_cast<std::uint16_t>(flags & ~accAbstract);
        Begin();
        AppendFlagWords(m_out, flags, kJavapInnerClassWords);
        // A name index of 0 marks an anonymous class and an outer index of 0 a class that is not a
        // member of another. Each leaves out its part on both sides of the tab: "#7= #3 of #5;"
        // shrinks to "#3;" when both are 0.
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
        return true;
    });
}

void CWriter::BootstrapMethods(const SAttribute& a)
{
    Table(a, {"BootstrapMethods:"}, [&](CByteCursor& cur, std::uint16_t i) {
        const std::size_t start = cur.Pos();
        const std::uint16_t method = cur.ReadU2();
        const std::uint16_t arguments = cur.ReadU2();
        // Rows vary in size, so each is checked before its first line: a method with 3 arguments
        // needs 6 more bytes after its two leading values. The argument loop further down can then
        // read without checks.
        if (!cur.Fits(cur.Pos(), 2ull * arguments) || !cur.Ok()) {
            // Steps out so that the error line stands at the level of the title, then back in,
            // because Table takes its own level off again once the row returns false.
            Indent(-1);
            Fault(a, a.offset + start, "bootstrap method " + std::to_string(i) + " runs past the end of the attribute");
            Indent(+1);
            return false;
        }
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
        Indent(-2);
        return true;
    });
}

void CWriter::Module(const SAttribute& a)
{
    CByteCursor cur(Info(a));
    const std::uint16_t name = cur.ReadU2();
    const std::uint16_t flags = cur.ReadU2();
    const std::uint16_t version = cur.ReadU2();
    if (!cur.Ok())
        return Short(a, cur);
    Line("Module:");
    Indent(+1);
    Begin();
    IndexFlags(name, flags);
    FlagWords(flags, kModuleFlagNames);
    End();
    VersionLine(version);
    // The parts lie one after another in the file and share the cursor, so this order must stay.
    // The && stops at the first part that does not fit, since nothing behind it could be located.
    // Lines of the parts before it stay in the text, and each part restores the indent itself, so
    // one step back is enough.
    const bool whole = Requires(cur) && PackageDirectives(cur, "exports") && PackageDirectives(cur, "opens") &&
                       Uses(cur) && Provides(cur);
    Indent(-1);
    if (!whole)
        return Short(a, cur);
    Rest(a, cur);
}

bool CWriter::Requires(CByteCursor& cur)
{
    const std::uint16_t count = cur.ReadU2();
    // Entries have a fixed size of three u2 values, so the whole list is checked at once, and
    // nothing of it is written, not even the count, when it does not fit.
    if (!cur.Fits(cur.Pos(), 6ull * count))
        return false;
    CountLine(count, "requires");
    Indent(+1);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t index = cur.ReadU2();
        const std::uint16_t flags = cur.ReadU2();
        const std::uint16_t version = cur.ReadU2();
        Begin();
        IndexFlags(index, flags);
        FlagWords(flags, kRequiresFlagNames);
        End();
        VersionLine(version);
    }
    Indent(-1);
    return true;
}

// Serves both exports and opens, which have the same layout: package, flags, and a list of modules
// it is limited to. An entry's size depends on that list, so entries are checked one at a time. An
// entry that does not fit ends the part, while the ones before it remain in the text.
bool CWriter::PackageDirectives(CByteCursor& cur, const char* what)
{
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok())
        return false;
    CountLine(count, what);
    Indent(+1);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t index = cur.ReadU2();
        const std::uint16_t flags = cur.ReadU2();
        const std::uint16_t to = cur.ReadU2();
        if (!cur.Fits(cur.Pos(), 2ull * to) || !cur.Ok()) {
            Indent(-1);
            return false;
        }
        Begin();
        IndexFlags(index, flags);
        FlagWords(flags, kPackageDirectiveFlagNames);
        if (to) {
            m_out += " to ... ";
            AppendDecimal(m_out, to);
        }
        End();
        Targets(cur, to, "// ... to ");
    }
    Indent(-1);
    return true;
}

bool CWriter::Uses(CByteCursor& cur)
{
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Fits(cur.Pos(), 2ull * count))
        return false;
    CountLine(count, "uses");
    Indent(+1);
    for (std::uint16_t i = 0; i < count; ++i) {
        Begin();
        IndexValue(cur.ReadU2());
        End();
    }
    Indent(-1);
    return true;
}

bool CWriter::Provides(CByteCursor& cur)
{
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok())
        return false;
    CountLine(count, "provides");
    Indent(+1);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t index = cur.ReadU2();
        const std::uint16_t with = cur.ReadU2();
        // The same check as for packages: the class list must lie in the attribute before the
        // entry's line is begun, since Targets reads without checking. With two provider classes,
        // 4 bytes have to follow.
        if (!cur.Fits(cur.Pos(), 2ull * with) || !cur.Ok()) {
            Indent(-1);
            return false;
        }
        Begin();
        IndexValue(index);
        m_out += " with ... ";
        AppendDecimal(m_out, with);
        End();
        Targets(cur, with, "// ... with ");
    }
    Indent(-1);
    return true;
}

void CWriter::Targets(CByteCursor& cur, std::uint16_t count, const char* comment)
{
    // Reads count indexes with no check of the cursor, so the caller must have made sure that 2 *
    // count bytes are left. It advances the shared cursor to the next directive.
    Indent(+1);
    for (std::uint16_t j = 0; j < count; ++j) {
        const std::uint16_t target = cur.ReadU2();
        Begin();
        Index(target);
        Tab();
        m_out += comment;
        m_text.AppendValue(m_out, target);
        End();
    }
    Indent(-1);
}

void CWriter::Record(const SAttribute& a)
{
    Table(a, {"Record:"}, [&](CByteCursor& cur, std::uint16_t i) {
        const std::uint16_t name = cur.ReadU2();
        const std::uint16_t descriptorIndex = cur.ReadU2();
        const std::uint16_t attributes = cur.ReadU2();
        std::vector<SAttribute> table;
        std::string_view signature;
        // The component's attributes are gathered before anything is written, because a Signature
        // among them decides the type on the first line. The loop also takes the cursor to the
        // next component, wherever the attributes end.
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
            Fault(a, a.offset + cur.FailPos(), "component " + std::to_string(i) + " runs past the end of the attribute");
            Indent(+1);
            return false;
        }
        const std::string_view descriptor = Utf8(descriptorIndex);
        std::string type;
        if (!signature.empty()) {
            // The signature keeps what the descriptor has lost, for instance List<String> where
            // the descriptor just says List. If it does not parse, a partial result is thrown
            // away, and the empty string sends the code on to the descriptor.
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
        // The owner tells Attribute that this is no method and no Code, so attributes with those
        // names are dumped as unknown here. The member index is therefore not used, and 0 is
        // passed.
        Attributes(table, Owner::component, 0);
        Indent(-1);
        Line("");
        return true;
    });
}

// The fields after the pool that javap's header shows, read as they stand.
struct SClassHead {
    std::uint16_t flags = 0;
    std::uint16_t thisClass = 0;
    std::uint16_t superClass = 0;
    std::uint16_t interfaces = 0;
    std::uint16_t counts[2] = {};  // fields, methods
    std::uint16_t attributes = 0;
};

SClassHead ReadClassHead(std::span<const std::uint8_t> image, const CConstantPool& pool)
{
    // The pool ends where its last entry does (a Long or Double leaves the last slot empty).
    int last = pool.Count() - 1;
    // In a pool with a count of 11 whose last constant is a Long in slots 9 and 10, slot 10 has no
    // entry, so the search steps back to 9. Measuring the size of that entry then gives the true
    // end of the pool.
    if (last > 0 && pool.GetEntry(last) == CConstantPool::kNoEntry)
        --last;
    const std::size_t lastPos = pool.GetEntry(last);
    const std::size_t poolEnd = lastPos == CConstantPool::kNoEntry ? kHeaderEnd : lastPos + pool.EntrySizeAt(lastPos);
    SClassHead head;
    CByteCursor cur(image, poolEnd);
    head.flags = cur.ReadU2();
    head.thisClass = cur.ReadU2();
    head.superClass = cur.ReadU2();
    head.interfaces = cur.ReadU2();
    // The interface indexes are passed over, as the head shows just how many there are.
    cur.Skip(2ull * head.interfaces);
    for (std::uint16_t& count : head.counts) {
        count = cur.ReadU2();
        // Members have no index of their own sizes, so the counts behind them are reached by
        // walking over each one: 6 bytes of flags, name and descriptor, then each attribute's
        // name, length and contents. The checks of Ok stop the walk early in a file that is cut
        // off, instead of running through counts of up to 65535 for nothing.
        for (std::uint16_t i = 0; cur.Ok() && i < count; ++i) {
            cur.Skip(6);
            const std::uint16_t attributes = cur.ReadU2();
            for (std::uint16_t j = 0; cur.Ok() && j < attributes; ++j) {
                cur.Skip(2);
                cur.Skip(cur.ReadU4());
            }
        }
    }
    head.attributes = cur.ReadU2();
    return head;
}

// "Classfile PATH", the time, size and checksum, and the source file when there is one.
void WriteFileHeader(CWriter& w, const CJavaClass& javaClass, const CAttributeIndex& index,
                     const CVerboseText::SSource& source)
{
    std::string& out = w.Out();
    const CConstantPool& pool = index.Pool();
    w.Line("Classfile " + ModifiedUtf8ToUtf8(source.path));
    w.Indent(+1);
    w.Begin();
    out += "Last modified ";
    out += CVerboseText::DateText(source.modified);
    out += "; size ";
    AppendDecimal(out, javaClass.m_fileSize);
    out += " bytes";
    w.End();
    w.Line("SHA-256 checksum " + CSha256::Hex(javaClass.m_image));
    // A SourceFile attribute of another length is passed over in silence here. It is still
    // reported, because Append writes the class's attributes later, and Single checks the length.
    if (const SAttribute* file = index.FindClassAttribute("SourceFile"); file && file->length == 2) {
        std::string_view name;
        if (pool.Utf8(CByteCursor(javaClass.m_image, file->offset).ReadU2(), name)) {
            w.Begin();
            out += "Compiled from \"";
            AppendModifiedUtf8(out, name);
            out += '"';
            w.End();
        }
    }
    w.Indent(-1);
}

// The versions, flags, this and super class and the counts.
void WriteClassHead(CWriter& w, const CJavaClass& javaClass, const SClassHead& head)
{
    std::string& out = w.Out();
    w.Indent(+1);
    w.Line("minor version: " + std::to_string(javaClass.m_minorVersion));
    w.Line("major version: " + std::to_string(javaClass.m_majorVersion));
    w.Begin();
    out += "flags: ";
    AppendFlags(out, head.flags, kClassFlagNames);
    w.End();
    w.Begin();
    out += "this_class: ";
    w.IndexValue(head.thisClass);
    w.End();
    w.Begin();
    out += "super_class: ";
    if (head.superClass)
        w.IndexValue(head.superClass);
    else
        w.Index(0);
    w.End();
    w.Begin();
    out += "interfaces: ";
    AppendDecimal(out, head.interfaces);
    out += ", fields: ";
    AppendDecimal(out, head.counts[0]);
    out += ", methods: ";
    AppendDecimal(out, head.counts[1]);
    out += ", attributes: ";
    AppendDecimal(out, head.attributes);
    w.End();
    w.Indent(-1);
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
    // Converts to the local time zone, so the same file can show different dates on different
    // machines. A time that cannot be converted gives the fixed date below. tm_mon counts from 0
    // and tm_year from 1900: 2678400 seconds, 31 days, gives "Feb 1, 1970" in UTC.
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
    WriteFileHeader(w, m_class, index, source);
    CDeclarationWriter declarations(m_class, m_attributes);
    declarations.SetVerbose(true);
    w.Begin();
    AppendModifiedUtf8(out, declarations.ClassDeclaration());
    w.End();
    WriteClassHead(w, m_class, ReadClassHead(m_class.m_image, pool));
    // From here on, references to entries the pool does not hold are collected. This has to be set
    // before the members are written, as the code, handler and local variable rows look at it.
    w.m_pDangling = &m_dangling;
    text.AppendSection(out, &m_dangling);
    // spill is called after the pool, after each member and at the end, with no line open at any
    // of these points. When it returns false, writing stops at once and Append returns false,
    // leaving the closing brace and the later parts unwritten.
    if (!spill())
        return false;

    w.Line("{");
    for (std::size_t member = 0; member < m_class.m_members.size(); ++member) {
        const CJavaMember& javaMember = m_class.m_members[member];
        const bool field = javaMember.m_kind == kindField;
        // javap ends every field with an empty line, and puts one between methods.
        if (!field && member && m_class.m_members[member - 1].m_kind != kindField)
            w.Line("");
        // Fault puts this text in front of each problem, so it must be set before the member's
        // attributes are written. After the last member it is set back, or faults in the class's
        // own attributes would be blamed on that member.
        w.m_ownerText = std::string(field ? "field " : "method ") + ModifiedUtf8ToUtf8(javaMember.m_name);
        // Taken before the line is begun, so the position is that of the declaration's indent. It
        // counts within out as it stands at this moment.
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
        // The explicit span gives both arms of the choice one type that carries the length of the
        // table picked.
        AppendFlags(out, javaMember.m_access, field ? std::span<const SFlagWord>(kFieldFlagNames) : kMethodFlagNames);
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
    // A method without code has no frames to show, which counts as success. False is returned only
    // when a fault was met while writing the frames.
    if (!code)
        return true;
    const CConstantPool& pool = index.Pool();
    const CPoolText text(javaClass.m_image, pool);
    std::vector<SProblem> problems;
    CWriter w(out, javaClass, pool, text, problems);
    // The caller gives the indent in columns and the writer counts levels of two, so 8 becomes 4
    // and an odd column is rounded down.
    w.Indent(indent / 2);
    // Starts at 4, past max_stack and max_locals, where the code length stands. The code itself is
    // not decoded here: its length and the number of handlers are enough for CodeAttributes to
    // find the nested table.
    CByteCursor cur(std::span(javaClass.m_image).subspan(code->offset, code->length), 4);
    const std::uint32_t codeLength = cur.ReadU4();
    const std::uint16_t handlers = cur.Skip(codeLength) ? cur.ReadU2() : 0;
    // A code length above the limit, or handlers that do not fit in the attribute, end the call
    // with nothing written and without counting as a failure. This comes before CodeAttributes,
    // which builds its start position from these two numbers.
    if (codeLength > CCodeAttribute::kMaxCodeLength || !cur.Skip(8ull * handlers))
        return true;
    for (const SAttribute& inner : CodeAttributes(javaClass.m_image, pool, *code, codeLength, handlers))
        if (inner.name == "StackMapTable")
            w.StackMap(inner, codeLength);
    return problems.empty();
}
