#include "EnumSwitchMap.h"

#include "AccessFlags.h"
#include "AttributeIndex.h"
#include "CodeAttribute.h"
#include "InstructionReader.h"
#include "JavaClass.h"
#include "PoolReader.h"
#include "SourceNames.h"

#include <set>
#include <span>
#include <vector>

namespace {

enum : std::uint8_t {
    opIconstM1 = 2, opIconst5 = 8, opBipush = 16, opSipush = 17, opLdc = 18, opLdcW = 19,
    opAstore = 58, opAstore0 = 75, opAstore3 = 78, opIastore = 79, opGoto = 167, opReturn = 177,
    opGetstatic = 178, opPutstatic = 179, opInvokevirtual = 182, opInvokestatic = 184, opNewarray = 188,
    opArraylength = 190,
};
constexpr std::int64_t kIntArray = 10;  // newarray's atype for int

// The initializer's instructions, with the pool and the exception table they refer to.
struct SInitializer {
    std::vector<SInstruction> insns;
    const CPoolReader& pool;
    const CCodeAttribute& code;
    std::vector<bool> handlerUsed;

    bool Member(std::size_t i, std::uint8_t opcode, SMemberRef& ref) const
    {
        return i < insns.size() && insns[i].opcode == opcode && pool.Member(insns[i].operand, ref);
    }
    bool Int(std::size_t i, std::int64_t& value) const
    {
        if (i >= insns.size())
            return false;
        const SInstruction& insn = insns[i];
        if (insn.opcode >= opIconstM1 && insn.opcode <= opIconst5) {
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
    std::size_t initializer = holder.m_members.size();
    for (std::size_t m = 0; m < holder.m_members.size(); ++m) {
        const CJavaMember& member = holder.m_members[m];
        if (member.m_kind == kindField && member.m_name == field && member.m_descriptor == "[I" &&
            (member.m_access & tableFlags) == tableFlags)
            fieldFound = true;
        if (member.m_kind == kindMethod && member.m_name == "<clinit>" && member.m_descriptor == "()V")
            initializer = m;
    }
    const CAttributeIndex index(holder);
    const SAttribute* codeAttribute =
        fieldFound && initializer < holder.m_members.size() ? index.FindMemberAttribute(initializer, "Code") : nullptr;
    if (!codeAttribute)
        return false;
    CCodeAttribute code;
    if (!code.Decode(std::span(holder.m_image).subspan(codeAttribute->offset, codeAttribute->length),
                     codeAttribute->offset, index.Pool()) ||
        !code.m_problems.empty())
        return false;
    const CPoolReader pool(holder.m_image, index);
    SInitializer init{{}, pool, code, std::vector<bool>(code.m_handlers.size())};
    CInstructionReader reader(code.m_code);
    for (SInstruction insn; reader.Next(insn);)
        init.insns.push_back(insn);
    if (reader.Faulted())
        return false;

    // Each table in turn: made as long as the enum's values(), then one guarded store per constant.
    SEnumSwitchMap found;
    std::set<std::string_view> tables;
    std::size_t i = 0;
    const std::vector<SInstruction>& insns = init.insns;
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
        const bool mine = table.name == field;
        std::set<std::string_view> constants;
        i += 4;
        SMemberRef read;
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
            if (mine)
                found.constants[number] = std::string(constant.name);
            i += 7;
        }
        if (mine)
            found.enumName = enumName;
    }
    for (bool used : init.handlerUsed)
        if (!used)
            return false;
    if (i + 1 != insns.size() || found.enumName.empty())
        return false;
    out = std::move(found);
    return true;
}
