/*
 * Reads the attributes nested in one method's Code attribute and turns its stack map frames, local
 * variable types and type annotations into text. A cursor walks the raw bytes, skips the
 * instructions and the exception table, then records each nested attribute and decodes the two
 * tables it knows as it meets them. Type annotations come last, because they are read from the
 * finished list of attributes. Malformed parts go to the caller's problem list, while what could
 * be read is kept.
 */
#include "CodeExtras.h"

#include "ByteCursor.h"
#include "CodeAttribute.h"
#include "CodeText.h"
#include "JavaClass.h"
#include "JavapStrings.h"
#include "PoolText.h"

#include <utility>

void AppendVerificationType(std::string& out, const SVerificationType& type, const CPoolText& pool)
{
    switch (type.tag) {
    case SVerificationType::tagTop: out += "top"; break;
    case SVerificationType::tagInteger: out += "int"; break;
    case SVerificationType::tagFloat: out += "float"; break;
    case SVerificationType::tagLong: out += "long"; break;
    case SVerificationType::tagDouble: out += "double"; break;
    case SVerificationType::tagNull: out += "null"; break;
    case SVerificationType::tagUninitializedThis: out += "this"; break;
    case SVerificationType::tagObject: pool.AppendComment(out, type.value); break;
    // An uninitialized object carries the code offset of the new instruction that creates it, so
    // the value is written as a number and not looked up in the pool.
    default:
        out += "uninitialized ";
        AppendDecimal(out, type.value);
        break;
    }
}

bool MemberCodeExtras(SCodeExtras& extras, const CJavaClass& javaClass, const CAttributeIndex& index,
                      const CPoolText& pool, std::size_t member, const std::string& owner,
                      std::vector<SProblem>& problems)
{
    const SAttribute* code = index.FindMemberAttribute(member, "Code");
    if (!code)
        return false;
    extras = SCodeExtras();
    const std::span<const std::uint8_t> image(javaClass.m_image);
    // Starting at 4 passes max_stack and max_locals, two bytes each. Positions count from the
    // start of the Code attribute's content, so adding code->offset turns them into image offsets.
    CByteCursor cur(image.subspan(code->offset, code->length), 4);
    const std::uint32_t codeLength = cur.ReadU4();
    // An exception table row takes 8 bytes, so 3 rows skip 24. The result is still true with empty
    // extras, since the attribute exists.
    if (codeLength > CCodeAttribute::kMaxCodeLength || !cur.Skip(codeLength) || !cur.Skip(8ull * cur.ReadU2()))
        return true;  // the code's own reading tells what is wrong
    const std::uint16_t count = cur.ReadU2();
    const CConstantPool& constants = index.Pool();
    for (std::uint16_t i = 0; cur.Ok() && i < count; ++i) {
        SAttribute attribute;
        const std::uint16_t name = cur.ReadU2();
        attribute.length = cur.ReadU4();
        attribute.offset = code->offset + cur.Pos();
        // A length that runs past the end stops the walk; the attributes recorded before it stay.
        if (!cur.Skip(attribute.length))
            break;
        constants.Utf8View(constants.GetEntry(name), attribute.name);
        extras.attributes.push_back(attribute);
        const auto info = image.subspan(attribute.offset, attribute.length);
        if (attribute.name == "StackMapTable") {
            CStackMapTable table;
            if (!table.Decode(info, attribute.offset, codeLength))
                problems.push_back({table.m_faultOffset, owner + ": StackMapTable: " + table.m_fault});
            // Runs after a failed decode too, so whatever frames the table holds by then are still
            // written.
            for (const SStackMapFrame& frame : table.m_frames) {
                SCodeExtras::SFrame& out = extras.frames.emplace_back();
                out.frameType = frame.frameType;
                out.kind = CStackMapTable::FrameKind(frame.frameType);
                out.offset = frame.offset;
                out.offsetDelta = frame.offsetDelta;
                for (const auto& [from, to] : {std::pair{&frame.locals, &out.locals}, {&frame.stack, &out.stack}})
                    for (const SVerificationType& type : *from)
                        AppendVerificationType(to->emplace_back(), type, pool);
            }
        } else if (attribute.name == "LocalVariableTypeTable") {
            CByteCursor rows(info);
            const std::uint16_t n = rows.ReadU2();
            // A row is five two-byte fields after the two-byte count: 2 rows need exactly 22
            // bytes. Once this holds, the row reads below cannot run out of data.
            if (!rows.Ok() || attribute.length != 2 + 10ull * n) {
                problems.push_back({attribute.offset, owner + ": LocalVariableTypeTable of length " +
                                                          std::to_string(attribute.length) + " does not hold " +
                                                          std::to_string(n) + " rows"});
                continue;
            }
            for (std::uint16_t r = 0; r < n; ++r) {
                CCodeAttribute::SLocalVariable local;
                local.startPc = rows.ReadU2();
                local.length = rows.ReadU2();
                local.nameIndex = rows.ReadU2();
                // In this table the field holds the index of a generic signature; the layout is
                // otherwise that of LocalVariableTable, so the same row writer serves both.
                local.descriptorIndex = rows.ReadU2();
                local.slot = rows.ReadU2();
                std::string& text = extras.localVariableTypes.emplace_back();
                AppendLocalVariableRow(text, local, pool);
                TrimLine(text, 0);
                text.erase(0, text.find_first_not_of(' '));
            }
        }
    }
    extras.typeAnnotations = ReadTypeAnnotations(image, constants, extras.attributes, owner, problems);
    return true;
}
