#include "DiffCommand.h"

#include "AccessFlags.h"
#include "ClassAttributes.h"
#include "ClassComparison.h"
#include "Complaint.h"
#include "JavaClass.h"
#include "JsonArray.h"
#include "JsonObject.h"
#include "Messages.h"
#include "ModifiedUtf8.h"
#include "PathText.h"
#include "SourceWalk.h"
#include "TextOut.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Both sides are kept whole until they are compared. An archive's inflate budget
// grows with its size, and members take up to five times their bytes, so what
// one side keeps has a bound of its own; a JDK's java.base takes a tenth of it.
constexpr std::size_t kMaxHeldBytes = std::size_t{1} << 30;

// Classes a multi-release jar keeps for later releases would shadow the ones that count.
bool IsVersionedEntry(std::string_view name)
{
    // At the top, or under a folder such as a jmod's classes/.
    constexpr std::string_view kVersions = "/META-INF/versions/";
    return name.starts_with(kVersions.substr(1)) || name.find(kVersions) != std::string_view::npos;
}

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A row's mark and its blank: "! " for a change that breaks linking.
void AppendSign(std::string& out, CClassComparison::Change change, bool incompatible)
{
    out += incompatible ? '!' : change == CClassComparison::changeSame ? ' ' : CClassComparison::Mark(change);
    out += ' ';
}

} // namespace

// The classes of OLD or of NEW, and what reading them had to say: what the walk
// over a side asks of --diff.
struct CDiffCommand::SSide {
    using Item = SClassRead;
    struct SClass {
        std::string path;
        std::unique_ptr<CJavaClass> pClass;
        // For a module-info, its module's name: every module of a runtime image has one,
        // and each is compared with the same module's.
        std::string module;
        // With --api: whether other code can link against the class, and what is damaged in
        // the InnerClasses attribute that says so (told once the class is known to be kept).
        bool linkable = true;
        std::string innerDamage;

        auto Key() const { return std::tie(pClass->m_thisName, module); }
    };

    // Once loaded: in byte order of their names, one per name.
    std::vector<SClass> classes;
    std::string messages;   // for standard error, in the order they arose
    bool unread = false;    // the path itself could not be read: nothing to compare
    bool partial = false;   // a source stopped before its end, or an entry could not be read
    // The entries that could not be read, by their paths: the classes they may have held are compared on neither side.
    std::vector<std::pair<std::string, std::string>> unreadEntries;
    // The first part of a folder that could not be listed: it may have held any class.
    std::string unlisted;
    std::size_t heldBytes = 0;  // what the kept classes hold: images and members
    bool api = false;           // only what other code can link against is compared

    // Nothing is made ahead: every class is kept until both sides are read.
    void MakeAhead(const std::string&, SClassRead&) const {}

    // Keeps a decoded class; a damaged one counts as far as it was decoded. False
    // once the side holds more than it may.
    bool Class(const std::string& path, SClassRead& read)
    {
        std::unique_ptr<CJavaClass> pClass = std::move(read.pClass);
        if (pClass->StoppedEarly())
            Tell({SReadProblem::kindDamaged, path, CMessages::Damaged(*pClass)});
        if (pClass->m_thisName.empty()) {
            Tell({SReadProblem::kindLeftOut, path, CMessages::kNoClassName});
            return true;
        }
        heldBytes += pClass->m_image.size() + pClass->m_members.size() * sizeof(CJavaMember);
        SClass kept;
        kept.path = path;
        if (pClass->m_accessFlags & accModule) {
            const CClassAttributes attributes(*pClass);
            if (attributes.Class().module)
                kept.module = attributes.Class().module->name;
        }
        if (api)
            kept.linkable = CClassComparison::IsLinkable(*pClass, &kept.innerDamage);
        // What is read through the layout is read now: the comparison needs the record's fields only,
        // and every class of both sides is held until then.
        pClass->ForgetLayout();
        kept.pClass = std::move(pClass);
        classes.push_back(std::move(kept));
        return heldBytes <= kMaxHeldBytes;
    }

    void Tell(SReadProblem problem)
    {
        // The line is made whole before it is added: running out of memory half way leaves no half line.
        messages += CComplaint::Line(problem.path, problem.reason);
        switch (problem.kind) {
        case SReadProblem::kindUnreadable:
            unread = true;
            break;
        case SReadProblem::kindNotClassFile:
            // A path that is no class file has nothing to compare; an entry, like any that
            // could not be read, leaves the comparison less than whole.
            if (problem.entry.empty())
                break;
            [[fallthrough]];
        case SReadProblem::kindPassedOver:
            if (problem.unlisted && unlisted.empty())
                unlisted = problem.path;
            [[fallthrough]];
        case SReadProblem::kindEntryUnreadable:
        case SReadProblem::kindNoMemory:
            unreadEntries.emplace_back(problem.path, problem.entry);
            partial = true;
            break;
        case SReadProblem::kindStopped:
            // The entries after the stop were not read, as if each could not be.
            std::move(problem.notRead.begin(), problem.notRead.end(), std::back_inserter(unreadEntries));
            partial = true;
            break;
        case SReadProblem::kindEmpty:
        case SReadProblem::kindDamaged:
        case SReadProblem::kindLeftOut:
            break;
        }
    }
    std::string StopReason() const { return CMessages::TooLargeToCompare(kMaxHeldBytes); }
    bool Stopped() const { return false; }

    // The class of that name, or null.
    const SClass* Find(std::string_view name) const
    {
        const auto found = std::lower_bound(classes.begin(), classes.end(), name, [](const SClass& c, std::string_view n) {
            return std::string_view(c.pClass->m_thisName) < n;
        });
        return found != classes.end() && found->pClass->m_thisName == name ? &*found : nullptr;
    }

    // Leaves out of other the classes that what this side could not read may have held, and says so: one unread copy is neither removed nor added.
    void LeaveOutUnread(SSide& other)
    {
        for (const auto& [path, entry] : unreadEntries) {
            // The class an entry holds is named by its path, under a folder such as a jmod's classes/ or a module.
            std::string_view name = entry;
            if (name.ends_with(".class"))
                name.remove_suffix(6);
            for (std::size_t slash = 0; !name.empty(); name.remove_prefix(slash + 1)) {
                std::string dotted(name);
                std::replace(dotted.begin(), dotted.end(), '/', '.');
                const SClass* found = other.Find(dotted);
                if (found && !Find(dotted)) {
                    messages += CComplaint::Line(path, CMessages::NotCompared(*found->pClass));
                    other.classes.erase(other.classes.begin() + (found - other.classes.data()));
                    break;
                }
                if ((slash = name.find('/')) == std::string_view::npos)
                    break;
            }
        }
        // A folder that could not be listed may have held any class this side lacks.
        if (!unlisted.empty())
            std::erase_if(other.classes, [this](const SClass& c) {
                if (Find(c.pClass->m_thisName))
                    return false;
                messages += CComplaint::Line(unlisted, CMessages::NotComparedUnlisted(*c.pClass));
                return true;
            });
    }

    // Sorts by name, keeps the first of each name, and with api only what other code can link against.
    void Settle()
    {
        std::stable_sort(classes.begin(), classes.end(), [](const SClass& a, const SClass& b) {
            return a.Key() < b.Key();
        });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < classes.size(); ++i) {
            SClass& current = classes[i];
            if (kept > 0 && classes[kept - 1].Key() == current.Key()) {
                Tell({SReadProblem::kindLeftOut, current.path,
                      CMessages::ReadBefore(*current.pClass, classes[kept - 1].path)});
                continue;
            }
            if (kept != i)
                classes[kept] = std::move(current);
            ++kept;
        }
        classes.resize(kept);
        if (api)
            std::erase_if(classes, [this](const SClass& c) {
                // What the InnerClasses attribute says is told for the classes kept, and counts as far as read.
                if (!c.innerDamage.empty())
                    Tell({SReadProblem::kindDamaged, c.path, c.innerDamage});
                return !c.linkable;
            });
    }
};

CDiffCommand::CDiffCommand(bool fullNames, bool api, bool json, std::FILE* out, std::FILE* err)
    : m_bFullNames(fullNames), m_bApi(api), m_bJson(json), m_err(err), m_pOut(std::make_unique<CTextOut>(out))
{
}

CDiffCommand::~CDiffCommand() = default;

int CDiffCommand::WriteError() const
{
    return m_pOut->Error();
}

CDiffCommand::SSide CDiffCommand::Load(const std::string& path) const
{
    SSide side;
    side.api = m_bApi;
    try {
        // Every class is kept until both sides are read, so the read-ahead has no bound to keep.
        CSourceWalk<SSide> walk(side, {std::numeric_limits<std::size_t>::max(), IsVersionedEntry});
        // A path that is one class, and no class to compare, could not be read.
        if (walk.RunOne(path) == CClassSource::kindClass && side.classes.empty() && !side.messages.empty())
            side.unread = true;
        side.Settle();
    } catch (const std::bad_alloc&) {
        side.classes.clear();
        side.unread = true;
        // With the classes let go there is room for the message, or it goes untold.
        try {
            side.messages += CComplaint::Line(path, CMessages::kNoMemoryToRead);
        } catch (const std::bad_alloc&) {
        }
    }
    return side;
}

int CDiffCommand::Run(const std::string& oldPath, const std::string& newPath)
{
    SSide oldSide;
    SSide newSide;
    // The two sides are read at once when the decoder is quiet: then they share nothing.
    bool loaded = false;
    if (!CDiagnostics::Enabled()) {
        try {
            std::thread reader([&] { oldSide = Load(oldPath); });
            newSide = Load(newPath);
            reader.join();
            loaded = true;
        } catch (const std::system_error&) {
            // Without a second thread both are read on this one.
        }
    }
    if (!loaded) {
        oldSide = Load(oldPath);
        newSide = Load(newPath);
    }
    oldSide.LeaveOutUnread(newSide);
    newSide.LeaveOutUnread(oldSide);
    for (const SSide* side : {&oldSide, &newSide})
        std::fputs(side->messages.c_str(), m_err);
    std::fflush(m_err);
    if (oldSide.unread || newSide.unread)
        return 2;

    bool differ;
    try {
        differ = WriteDifferences(oldPath, oldSide, newPath, newSide);
    } catch (const std::bad_alloc&) {
        m_pOut->Flush();
        std::fputs(CMessages::kNoMemoryToCompareLine, m_err);
        return 2;
    }
    m_pOut->Flush();
    // 1 means the sides differ: a failed write is an error, as diff has it.
    if (m_pOut->Error() != 0)
        return 2;
    if (oldSide.partial || newSide.partial)
        return 2;
    return differ ? 1 : 0;
}

bool CDiffCommand::WriteDifferences(const std::string& oldPath, const SSide& oldSide, const std::string& newPath,
                                    const SSide& newSide)
{
    SCounts counts;
    std::string& out = m_pOut->Buffer();
    if (!m_bJson) {
        out += "--- ";
        AppendPathText(out, oldPath);
        out += "\n+++ ";
        AppendPathText(out, newPath);
        out += '\n';
        if (WriteClasses(oldSide, newSide, counts, nullptr))
            WriteSummaryText(counts);
        return counts.Classes() > 0;
    }
    {
        CJsonObject object(out);
        object.Number("schema", 1);
        object.Text("type", "diff");
        object.Path("old", oldPath);
        object.Path("new", newPath);
        bool whole;
        {
            CJsonArray classes(object.Key("classes"));
            whole = WriteClasses(oldSide, newSide, counts, &classes);
        }
        if (!whole)
            return true;
        WriteSummaryJson(object, counts);
    }
    out += '\n';
    return counts.Classes() > 0;
}

bool CDiffCommand::WriteClasses(const SSide& oldSide, const SSide& newSide, SCounts& counts, CJsonArray* pClasses)
{
    using C = CClassComparison;
    const C::SOptions options{m_bFullNames, m_bApi, false};
    auto o = oldSide.classes.begin();
    auto n = newSide.classes.begin();
    while (o != oldSide.classes.end() || n != newSide.classes.end()) {
        if (n == newSide.classes.end() ||
            (o != oldSide.classes.end() && o->Key() < n->Key())) {
            WriteClass(counts, C::changeRemoved, *(o++)->pClass, nullptr, pClasses);
        } else if (o == oldSide.classes.end() || n->Key() < o->Key()) {
            WriteClass(counts, C::changeAdded, *(n++)->pClass, nullptr, pClasses);
        } else {
            const CJavaClass& oldClass = *(o++)->pClass;
            const CJavaClass& newClass = *(n++)->pClass;
            // Most classes of two releases are the same bytes; those need no decoding compared.
            if (oldClass.m_image == newClass.m_image)
                continue;
            const C comparison(oldClass, newClass, options);
            if (comparison.Differs())
                WriteClass(counts, C::changeChanged, newClass, &comparison, pClasses);
        }
        if (!m_pOut->Spill())
            return false;
    }
    return true;
}

void CDiffCommand::WriteSummaryText(const SCounts& counts)
{
    using C = CClassComparison;
    const std::size_t* classes = counts.classes;
    const std::size_t* members = counts.members;
    std::string& out = m_pOut->Buffer();
    out += Counted(classes[C::changeRemoved], "class", "classes") + " removed, " +
           std::to_string(classes[C::changeAdded]) + " added, " + std::to_string(classes[C::changeChanged]) +
           " changed; " + Counted(members[C::changeRemoved], "member", "members") + " removed, " +
           std::to_string(members[C::changeAdded]) + " added, " + std::to_string(members[C::changeChanged]) +
           " changed";
    if (m_bApi)
        out += "; " + std::to_string(counts.incompatible) + " incompatible";
    out += '\n';
}

void CDiffCommand::WriteSummaryJson(CJsonObject& object, const SCounts& counts) const
{
    using C = CClassComparison;
    CJsonObject summary(object.Key("summary"));
    summary.Number("classesRemoved", counts.classes[C::changeRemoved]);
    summary.Number("classesAdded", counts.classes[C::changeAdded]);
    summary.Number("classesChanged", counts.classes[C::changeChanged]);
    summary.Number("membersRemoved", counts.members[C::changeRemoved]);
    summary.Number("membersAdded", counts.members[C::changeAdded]);
    summary.Number("membersChanged", counts.members[C::changeChanged]);
    if (m_bApi)
        summary.Number("incompatible", counts.incompatible);
    else
        summary.Null("incompatible");
}

void CDiffCommand::WriteClass(SCounts& counts, CClassComparison::Change change, const CJavaClass& javaClass,
                              const CClassComparison* pComparison, CJsonArray* pClasses)
{
    using C = CClassComparison;
    // A class other code can no longer link against breaks it.
    const bool mark = m_bApi && change == C::changeRemoved;
    ++counts.classes[change];
    counts.incompatible += mark;
    if (pComparison) {
        for (const auto member : {C::changeRemoved, C::changeAdded, C::changeChanged})
            counts.members[member] += pComparison->MemberCount(member);
        counts.incompatible += pComparison->Incompatible();
    }
    if (pClasses)
        WriteClassJson(pClasses->Next(), change, javaClass, pComparison);
    else
        WriteClassText(change, javaClass, pComparison, mark);
}

void CDiffCommand::WriteClassText(CClassComparison::Change change, const CJavaClass& javaClass,
                                  const CClassComparison* pComparison, bool mark)
{
    std::string& out = m_pOut->Buffer();
    AppendSign(out, change, mark);
    out += "class ";
    AppendModifiedUtf8(out, javaClass.m_thisName);
    out += '\n';
    if (!pComparison)
        return;
    for (const auto& header : pComparison->m_headers) {
        out += header.incompatible ? "  ! " : "  ";
        out += CClassComparison::Label(header.field);
        out += ": ";
        AppendModifiedUtf8(out, header.oldText);
        out += " -> ";
        AppendModifiedUtf8(out, header.newText);
        out += '\n';
    }
    for (const auto& row : pComparison->m_interfaces) {
        out += "  ";
        AppendSign(out, row.change, row.incompatible);
        out += "interface ";
        AppendModifiedUtf8(out, row.name);
        out += '\n';
    }
    for (const auto& row : pComparison->m_members) {
        out += "  ";
        AppendSign(out, row.change, row.incompatible);
        AppendModifiedUtf8(out, row.change == CClassComparison::changeAdded ? row.newLine : row.oldLine);
        if (row.change == CClassComparison::changeChanged) {
            out += " -> ";
            AppendModifiedUtf8(out, row.newLine);
        }
        out += '\n';
    }
}

void CDiffCommand::WriteClassJson(std::string& out, CClassComparison::Change change, const CJavaClass& javaClass,
                                  const CClassComparison* pComparison)
{
    using C = CClassComparison;
    static const std::vector<C::SHeader> kNoHeaders;
    static const std::vector<C::SInterface> kNoInterfaces;
    static const std::vector<C::SMember> kNoMembers;
    CJsonObject object(out);
    object.Text("name", javaClass.m_thisName);
    object.Text("change", C::Name(change));
    std::string& headers = object.Key("header");
    CJsonObject::Array(headers, pComparison ? pComparison->m_headers : kNoHeaders, [&](const C::SHeader& header) {
        CJsonObject row(headers);
        row.Text("label", C::Label(header.field));
        row.Text("old", header.oldText);
        row.Text("new", header.newText);
        row.Bool("incompatible", header.incompatible);
    });
    std::string& interfaces = object.Key("interfaces");
    CJsonObject::Array(interfaces, pComparison ? pComparison->m_interfaces : kNoInterfaces,
                       [&](const C::SInterface& interface) {
                           CJsonObject row(interfaces);
                           row.Text("change", C::Name(interface.change));
                           row.Text("name", interface.name);
                           row.Bool("incompatible", interface.incompatible);
                       });
    std::string& members = object.Key("members");
    CJsonObject::Array(members, pComparison ? pComparison->m_members : kNoMembers, [&](const C::SMember& member) {
        CJsonObject row(members);
        row.Text("change", C::Name(member.change));
        if (member.change == C::changeAdded)
            row.Null("old");
        else
            row.Text("old", member.oldLine);
        if (member.change == C::changeRemoved)
            row.Null("new");
        else
            row.Text("new", member.newLine);
        row.Bool("incompatible", member.incompatible);
    });
}
