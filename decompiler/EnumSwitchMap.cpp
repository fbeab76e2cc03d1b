/*
 * Recovers which enum constant each number of a switch stands for, by matching static initializers
 * instruction by instruction against the shapes javac writes. SMethodCode decodes a method and
 * answers bounded questions about single instructions. Read uses it to walk the $SwitchMap$ tables
 * of a synthetic class, while ReadOrdinals walks the making of the enum's own constants, after
 * HandsOn has shown that the constructors pass name and ordinal along. Both collect into a local
 * result and assign out last, so a mismatch at any point leaves the caller's value alone.
 */
#include "EnumSwitchMap.h"

#include "AccessFlags.h"
#include "AttributeIndex.h"
#include "CodeAttribute.h"
#include "InstructionReader.h"
#include "JavaClass.h"
#include "PoolReader.h"
#include "SourceNames.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <span>
#include <vector>

namespace {

// JVM opcode numbers. Some are used as ends of a range: iconst_m1 to iconst_5 are 2 to 8, and
// astore_0 to astore_3 are 75 to 78.
enum : std::uint8_t {
    opIconstM1 = 2, opIconst5 = 8, opBipush = 16, opSipush = 17, opLdc = 18, opLdcW = 19,
    opAstore = 58, opAstore0 = 75, opAstore3 = 78, opIastore = 79, opGoto = 167, opReturn = 177,
    opGetstatic = 178, opPutstatic = 179, opInvokevirtual = 182, opInvokespecial = 183, opInvokestatic = 184,
    opNew = 187, opNewarray = 188, opArraylength = 190, opDup = 89, opIload2 = 28, opAload0 = 42, opAload1 = 43,
};
constexpr std::int64_t kIntArray = 10;  // newarray's atype for int

// A method's code decoded, with the pool it refers to; empty where it has none or it does not decode.
struct SMethodCode {
    CCodeAttribute code;
    std::vector<SInstruction> insns;
    // Held by reference, so the reader must outlive this object.
    const CPoolReader& pool;
    // One flag per exception table entry, set by Guarded. Read uses them to find entries that no
    // table store accounted for.
    std::vector<bool> handlerUsed;

    SMethodCode(const CJavaClass& javaClass, const CAttributeIndex& index, std::size_t member, const CPoolReader& reader)
        : pool(reader)
    {
        const SAttribute* attribute = index.FindMemberAttribute(member, "Code");
        // A missing attribute, a failed decode or a reported problem leaves insns empty, and then
        // the index tests below fail for every i.
        if (!attribute ||
            !code.Decode(std::span(javaClass.m_image).subspan(attribute->offset, attribute->length), attribute->offset,
                         index.Pool()) ||
            !code.m_problems.empty())
            return;
        CInstructionReader instructions(code.m_code);
        for (SInstruction insn; instructions.Next(insn);)
            insns.push_back(insn);
        // A fault drops the instructions decoded before it too, so a partly read method cannot
        // match a pattern.
        if (instructions.Faulted())
            insns.clear();
        handlerUsed.assign(code.m_handlers.size(), false);
    }
    bool Is(std::size_t i, std::uint8_t opcode) const { return i < insns.size() && insns[i].opcode == opcode; }

    bool Member(std::size_t i, std::uint8_t opcode, SMemberRef& ref) const
    {
        // The bound is tested first, so callers may ask about i + 1 or i + 2 near the end and
        // simply get false.
        return i < insns.size() && insns[i].opcode == opcode && pool.Member(insns[i].operand, ref);
    }
    // Takes the int constant pushed by instruction i, in any of the forms iconst, bipush, sipush,
    // ldc or ldc_w. Other instructions, and pool entries that are not an Integer, give false.
    bool Int(std::size_t i, std::int64_t& value) const
    {
        if (i >= insns.size())
            return false;
        const SInstruction& insn = insns[i];
        if (insn.opcode >= opIconstM1 && insn.opcode <= opIconst5) {
            // iconst_m1 is 2, so 2 - 2 - 1 = -1, and iconst_5 is 8, so 8 - 2 - 1 = 5.
            value = insn.opcode - opIconstM1 - 1;
            return true;
        }
        if (insn.opcode == opBipush || insn.opcode == opSipush) {
            value = insn.operand;
            return true;
        }
        SLoadable loadable;
        if ((insn.opcode == opLdc || insn.opcode == opLdcW) && pool.Loadable(insn.operand, loadable) &&
            loadable.kind == SLoadable::kindInteger) {
            // Goes through 32 unsigned bits to get the sign back: 0xFFFFFFFF becomes -1.
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(loadable.bits));
            return true;
        }
        return false;
    }
    // The one entry of the exception table that guards [start, end) with a handler at handler
    // catching NoSuchFieldError; it may guard nothing else.
    bool Guarded(std::uint32_t start, std::uint32_t end, std::uint32_t handler)
    {
        for (std::size_t h = 0; h < code.m_handlers.size(); ++h) {
            const CCodeAttribute::SHandler& entry = code.m_handlers[h];
            std::string_view type;
            if (entry.startPc == start && entry.endPc == end && entry.handlerPc == handler && !handlerUsed[h] &&
                entry.catchType != 0 && pool.ClassName(entry.catchType, type) && type == "java/lang/NoSuchFieldError") {
                // An entry answers for one store only; a second store with the same range would
                // need an entry of its own.
                handlerUsed[h] = true;
                return true;
            }
        }
        return false;
    }
};

}  // namespace

bool SEnumSwitchMap::Read(const CJavaClass& holder, std::string_view holderName, std::string_view field,
                          SEnumSwitchMap& out)
{
    constexpr std::uint16_t tableFlags = accStatic | accFinal | accSynthetic;
    if (!(holder.m_accessFlags & accSynthetic))
        return false;
    bool fieldFound = false;
    // The member count stands for "no initializer found", as no index can equal it.
    std::size_t initializer = holder.m_members.size();
    for (std::size_t m = 0; m < holder.m_members.size(); ++m) {
        const CJavaMember& member = holder.m_members[m];
        if (member.m_kind == kindField && member.m_name == field && member.m_descriptor == "[I" &&
            (member.m_access & tableFlags) == tableFlags)
            fieldFound = true;
        if (member.m_kind == kindMethod && member.m_name == "<clinit>" && member.m_descriptor == "()V")
            initializer = m;
    }
    if (!fieldFound || initializer == holder.m_members.size())
        return false;
    const CAttributeIndex index(holder);
    const CPoolReader pool(holder.m_image, index);
    SMethodCode init(holder, index, initializer, pool);
    if (init.insns.empty())
        return false;

    // Each table in turn: made as long as the enum's values(), then one guarded store per constant.
    SEnumSwitchMap found;
    // Names of the tables built so far. Building the same one twice is refused, since the later
    // array would replace the first.
    std::set<std::string_view> tables;
    std::size_t i = 0;
    const std::vector<SInstruction>& insns = init.insns;
    // All tables of the class are checked, not just the wanted one, because they share one
    // initializer and an odd instruction anywhere makes the reading doubtful. A table opens with
    // four instructions: invokestatic values, arraylength, newarray int, putstatic.
    while (i < insns.size() && insns[i].opcode != opReturn) {
        SMemberRef values;
        SMemberRef table;
        if (!init.Member(i, opInvokestatic, values) || values.name != "values" || values.owner.empty() ||
            values.owner[0] == '[' || values.descriptor != "()[L" + std::string(values.owner) + ";" ||
            i + 3 >= insns.size() || insns[i + 1].opcode != opArraylength || insns[i + 2].opcode != opNewarray ||
            insns[i + 2].operand != kIntArray || !init.Member(i + 3, opPutstatic, table) ||
            table.owner != holderName || table.descriptor != "[I" || !tables.insert(table.name).second)
            return false;
        const std::string enumName(values.owner);
        const std::string enumType = "L" + enumName + ";";
        // Tables of other fields are matched for shape, but their constants are not collected.
        const bool mine = table.name == field;
        std::set<std::string_view> constants;
        i += 4;
        SMemberRef read;
        // One store is seven instructions: getstatic table, getstatic constant, invokevirtual
        // ordinal, the number, iastore, goto, astore. The guarded range runs from the first up to
        // the goto, the astore is the handler, and the goto must land on instruction i + 7, just
        // behind it. So an eighth instruction has to exist.
        while (init.Member(i, opGetstatic, read) && read.owner == holderName && read.name == table.name &&
               read.descriptor == "[I") {
            SMemberRef constant;
            SMemberRef ordinal;
            std::int64_t number = 0;
            if (!init.Member(i + 1, opGetstatic, constant) || constant.owner != enumName ||
                constant.descriptor != enumType || !init.Member(i + 2, opInvokevirtual, ordinal) ||
                ordinal.owner != enumName || ordinal.name != "ordinal" || ordinal.descriptor != "()I" ||
                !init.Int(i + 3, number) || i + 7 >= insns.size() || insns[i + 4].opcode != opIastore ||
                insns[i + 5].opcode != opGoto || insns[i + 5].operand != insns[i + 7].pc ||
                !(insns[i + 6].opcode == opAstore || (insns[i + 6].opcode >= opAstore0 && insns[i + 6].opcode <= opAstore3)) ||
                !init.Guarded(insns[i].pc, insns[i + 5].pc, insns[i + 6].pc))
                return false;
            // 0 is what the table holds for a constant it does not name: a case numbered 0 is the default's.
            if (mine && (number == 0 || found.constants.count(number) || !constants.insert(constant.name).second ||
                         !CSourceNames::IsIdentifier(constant.name)))
                return false;
            // Neither the number nor the name has been seen before in this table, so one case
            // number leads to exactly one constant.
            if (mine)
                found.constants[number] = std::string(constant.name);
            i += 7;
        }
        // Set even when the table has no stores. An enumName still empty after the loop therefore
        // means that the wanted field was never built.
        if (mine)
            found.enumName = enumName;
    }
    // An entry left over guards something other than the stores matched above.
    for (bool used : init.handlerUsed)
        if (!used)
            return false;
    // The return must be the last instruction. Running off the end without one fails here as well,
    // since i is then insns.size().
    if (i + 1 != insns.size() || found.enumName.empty())
        return false;
    out = std::move(found);
    return true;
}

namespace {

// A constant or a local pushed (aconst_null to aload_3): nothing that changes what lies below it on the stack.
bool IsPush(std::uint8_t op)
{
    return op >= 1 && op <= 45;
}

// Every constructor of javaClass begins by handing its first two parameters, the name and the
// ordinal, on as they came to a constructor of one of the classes in to (its other arguments only
// constants and locals).
bool HandsOn(const CJavaClass& javaClass, const CAttributeIndex& index, const CPoolReader& pool,
             std::initializer_list<std::string_view> to)
{
    // A class without constructors passes, as there is nothing to contradict the rule.
    for (std::size_t m = 0; m < javaClass.m_members.size(); ++m) {
        const CJavaMember& member = javaClass.m_members[m];
        if (member.m_kind != kindMethod || member.m_name != "<init>")
            continue;
        const SMethodCode code(javaClass, index, m, pool);
        // In a constructor local 0 is this, local 1 the name and local 2 the ordinal, so aload_0,
        // aload_1, iload_2 pushes both unchanged. Code that did not decode has no instruction 0
        // and fails here.
        if (member.m_descriptor.rfind("(Ljava/lang/String;I", 0) != 0 || !code.Is(0, opAload0) ||
            !code.Is(1, opAload1) || !code.Is(2, opIload2))
            return false;
        std::size_t call = 3;
        // Steps over further arguments. The first instruction that is not a plain push must be the
        // constructor call itself, so an argument computed by a call or arithmetic is refused.
        while (call < code.insns.size() && IsPush(code.insns[call].opcode))
            ++call;
        SMemberRef super;
        // Calling a constructor of the same class is fine where to names it, because that
        // constructor is checked by this loop too. For java/lang/Enum the descriptor must match in
        // full, leaving no room for extra arguments.
        if (!code.Member(call, opInvokespecial, super) || super.name != "<init>" ||
            std::find(to.begin(), to.end(), super.owner) == to.end() ||
            (super.owner == "java/lang/Enum" && super.descriptor != "(Ljava/lang/String;I)V"))
            return false;
    }
    return true;
}

}  // namespace

bool SEnumSwitchMap::ReadOrdinals(const CJavaClass& enumClass, std::string_view enumName,
                                  const std::function<const CJavaClass*(std::string_view)>& lookup,
                                  SEnumSwitchMap& out)
{
    const std::string enumType = "L" + std::string(enumName) + ";";
    std::set<std::string_view> constants;
    std::size_t initializer = enumClass.m_members.size();
    for (std::size_t m = 0; m < enumClass.m_members.size(); ++m) {
        const CJavaMember& member = enumClass.m_members[m];
        // Both flags and the enum's own type are required, which keeps out ordinary static fields
        // and the array of all constants.
        if (member.m_kind == kindField && (member.m_access & (accEnum | accStatic)) == (accEnum | accStatic) &&
            member.m_descriptor == enumType)
            constants.insert(member.m_name);
        if (member.m_kind == kindMethod && member.m_name == "<clinit>" && member.m_descriptor == "()V")
            initializer = m;
    }
    if (!(enumClass.m_accessFlags & accEnum) || constants.empty() || initializer == enumClass.m_members.size())
        return false;
    const CAttributeIndex index(enumClass);
    const CPoolReader pool(enumClass.m_image, index);
    // The number in the initializer is the ordinal only if the constructors pass it on untouched,
    // so this comes before any number is read.
    if (!HandsOn(enumClass, index, pool, {"java/lang/Enum", enumName}))
        return false;
    // Each constant is made by new E("NAME", ordinal, ...), or new E$1(...) for one with a body, and
    // stored at once.
    const SMethodCode init(enumClass, index, initializer, pool);
    SEnumSwitchMap found;
    std::set<std::string_view> stored;
    std::set<std::string_view> bodies;
    // The constant under construction, from its new to its putstatic. An empty madeName means that
    // none is pending.
    std::string_view madeClass;
    std::string_view madeName;
    std::int64_t madeOrdinal = -1;
    // For a constant A, the run new E, dup, ldc "A", iconst_0 sets the pending state, and the
    // later putstatic A records constants[0] = "A". Instructions that fit neither branch are
    // passed over, among them the making of other arguments.
    for (std::size_t i = 0; i < init.insns.size(); ++i) {
        std::string_view made;
        SMemberRef ref;
        SLoadable name;
        if (init.Is(i, opNew) && pool.ClassName(init.insns[i].operand, made) && made != "java/lang/String" &&
            init.Is(i + 1, opDup) && init.Is(i + 2, opLdc) && pool.Loadable(init.insns[i + 2].operand, name) &&
            name.kind == SLoadable::kindString && constants.count(name.text) && init.Int(i + 3, madeOrdinal)) {
            // One constant made inside the making of another is no code of javac's.
            if (!madeName.empty())
                return false;
            madeClass = made;
            madeName = name.text;
        } else if (init.Member(i, opPutstatic, ref) && ref.owner == enumName && constants.count(ref.name) &&
                   ref.descriptor == enumType) {
            SMemberRef constructor;
            // The string given to the constructor must equal the name of the field stored to, and
            // the constructor call must directly precede the store and belong to the class that
            // new named. A repeated field or ordinal is refused.
            if (madeName != ref.name || !init.Member(i - 1, opInvokespecial, constructor) ||
                constructor.owner != madeClass || constructor.name != "<init>" || !stored.insert(ref.name).second ||
                found.constants.count(madeOrdinal))
                return false;
            if (madeClass != enumName)
                bodies.insert(madeClass);
            found.constants[madeOrdinal] = std::string(ref.name);
            // Nothing is pending any more, so another store needs a new of its own.
            madeName = {};
        }
    }
    // Only names in constants get into stored, so equal sizes mean that every declared constant
    // was made.
    if (stored.size() != constants.size())
        return false;
    // A constant's body is a class of its own, whose constructors hand the name and ordinal to the enum's.
    for (std::string_view body : bodies) {
        // An empty lookup function counts as a class not found, and without the body's class its
        // constructors cannot be checked.
        const CJavaClass* bodyClass = lookup ? lookup(body) : nullptr;
        if (!bodyClass)
            return false;
        const CAttributeIndex bodyIndex(*bodyClass);
        const CPoolReader bodyPool(bodyClass->m_image, bodyIndex);
        std::string_view super;
        std::string_view self;
        const CConstantPool& bodyConstants = bodyIndex.Pool();
        // After the constant pool a class file holds access_flags, this_class and super_class, two
        // bytes each. The size test covers these six bytes before they are read at +2 and +4. The
        // class must bear the name asked for and directly extend the enum.
        if (bodyConstants.EndPos() + 6 > bodyClass->m_image.size() ||
            !bodyPool.ClassName(bodyClass->ReadU2(bodyConstants.EndPos() + 2), self) || self != body ||
            !bodyPool.ClassName(bodyClass->ReadU2(bodyConstants.EndPos() + 4), super) || super != enumName ||
            !HandsOn(*bodyClass, bodyIndex, bodyPool, {enumName}))
            return false;
    }
    found.enumName = std::string(enumName);
    out = std::move(found);
    return true;
}
