/*
 * Appends the --details sections to the caller's string, in a fixed order. After a member or a
 * section entry is complete it calls spill(), and a false answer passes up through AppendSection
 * and ends Append at once.
 */
#include "DetailsBlock.h"

#include "ClassDetails.h"
#include "ModifiedUtf8.h"

#include <string_view>
#include <vector>

namespace {

void AppendLine(std::string& out, const char* label, std::string_view text)
{
    out += label;
    // An empty text leaves the bare label, with no trailing space.
    if (!text.empty()) {
        out += ' ';
        AppendModifiedUtf8(out, text);
    }
    out += '\n';
}

void AppendEntry(std::string& out, const std::string& text)
{
    out += "  ";
    AppendModifiedUtf8(out, text);
    out += '\n';
}

// A section only when the class has entries for it; false when spill() said stop.
bool AppendSection(std::string& out, const char* label, const std::vector<std::string>& entries,
                   const std::function<bool()>& spill)
{
    // An empty section counts as success, so the && chain in Append moves on to the next one.
    if (entries.empty())
        return true;
    out += label;
    out += '\n';
    for (const std::string& entry : entries) {
        AppendEntry(out, entry);
        // Called after the line end, so what is written out ends with a whole entry.
        if (!spill())
            return false;
    }
    return true;
}

} // namespace

bool CDetailsBlock::Append(std::string& out, const CClassDetails& details, const std::function<bool()>& spill)
{
    const SClassAttributes& attributes = details.Attributes().Class();
    AppendLine(out, "Declaration:", details.m_declaration);
    AppendLine(out, "Kind:", details.m_kind);
    AppendLine(out, "Java Release:", details.m_javaRelease);
    AppendLine(out, "Source File:", attributes.sourceFile);

    out += "Declarations:\n";
    for (const CClassDetails::SMember& member : details.m_members) {
        // Annotations stand on lines of their own above the member they belong to.
        for (const std::string& annotation : member.annotations)
            AppendEntry(out, annotation);
        out += "  ";
        AppendModifiedUtf8(out, member.declaration);
        // The flag decides, not the text, so a default whose text is empty still shows its
        // keyword.
        if (member.hasDefault) {
            out += " default ";
            AppendModifiedUtf8(out, member.defaultValue);
        }
        if (member.hasConstantValue) {
            out += " = ";
            out += member.constantValue;  // plain ASCII already
        }
        if (!member.generated.empty()) {
            out += "  // ";
            out += member.generated;
        }
        out += '\n';
        if (!spill())
            return false;
    }

    // The operands run in output order and the first false skips the rest. The two single texts
    // are tested for being empty first: a list holding one empty string is not an empty list, and
    // would print a label over a blank entry.
    const bool written = AppendSection(out, "Annotations:", details.m_annotations, spill) &&
                         AppendSection(out, "Record Components:", details.m_recordComponents, spill) &&
                         AppendSection(out, "Permitted Subclasses:", details.m_permittedSubclasses, spill) &&
                         (details.m_nestHost.empty() || AppendSection(out, "Nest Host:", {details.m_nestHost}, spill)) &&
                         AppendSection(out, "Nest Members:", details.m_nestMembers, spill) &&
                         (details.m_enclosingMethod.empty() ||
                          AppendSection(out, "Enclosing Method:", {details.m_enclosingMethod}, spill)) &&
                         AppendSection(out, "Inner Classes:", details.m_innerClasses, spill) &&
                         AppendSection(out, "Module:", details.m_moduleDirectives, spill);
    if (!written)
        return false;
    if (!details.m_problems.empty()) {
        out += "Problems:\n";
        for (const SProblem& problem : details.m_problems) {
            out += "  at byte " + std::to_string(problem.offset) + ": ";
            AppendModifiedUtf8(out, problem.reason);
            out += '\n';
        }
    }
    // Covers the problems too, which are appended without a spill between them.
    return spill();
}
