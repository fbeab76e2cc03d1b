#include "FindCommand.h"

#include "Complaint.h"
#include "JavaClass.h"
#include "JsonObject.h"
#include "Messages.h"
#include "PathText.h"
#include "ReaderThreads.h"
#include "SourceWalk.h"
#include "TextOut.h"

#include <new>

namespace {

// The lines of a class found ahead of their turn may be this long; longer ones are found again when written.
constexpr std::size_t kAheadTextBytes = std::size_t{1} << 20;

} // namespace

struct CFindCommand::SItem : SClassRead {
    std::string lines;  // when found ahead; then pClass is gone
    bool linesReady = false;
    std::size_t matches = 0;  // the lines' count
    std::string damaged;      // with lines found ahead: why the class stopped early, if it did
    std::string dangling;     // the first pool entry searched that names what the pool does not hold
};

// What the walk over the files asks of the find modes.
struct CFindCommand::SMode {
    using Item = SItem;
    CFindCommand& command;

    void MakeAhead(const std::string& path, SItem& item) const { command.FindAhead(item, path); }
    bool Class(const std::string& path, SItem& item) { return command.WriteClass(path, item); }
    void Tell(SReadProblem problem)
    {
        // A source with no classes has nothing to match, as grep -r finds nothing in an empty folder.
        if (problem.kind != SReadProblem::kindEmpty)
            command.m_bFailed = true;
        command.Complain(problem.path, problem.reason);
    }
    std::string StopReason() const { return {}; }
    bool Stopped() const { return command.WriteFailed(); }
};

CFindCommand::CFindCommand(What what, std::string_view wanted, bool ignoreCase, bool fullNames, bool json,
                           std::FILE* out, std::FILE* err)
    : m_matcher(what, wanted, ignoreCase, fullNames), m_bJson(json), m_err(err),
      m_pOut(std::make_unique<CTextOut>(out))
{
}

CFindCommand::~CFindCommand() = default;

template <class Spill>
bool CFindCommand::AppendMatches(std::string& out, const std::string& path, const CJavaClass& javaClass,
                                 std::size_t& matches, Spill spill, std::string* pDangling) const
{
    static constexpr const char* kKinds[] = {"class", "member", "string", "ref"};
    // "PATH: WHAT", or one "match" object a line; false when spill() says to stop.
    const std::string pathText = m_bJson ? std::string() : PathText(path);
    return m_matcher.ForEachMatch(javaClass, [&](const CClassMatcher::SMatch& match) {
        if (m_bJson) {
            {
                CJsonObject object(out);
                object.Number("schema", 1);
                object.Text("type", "match");
                object.Path("path", path);
                object.Text("match", kKinds[match.m_kind]);
                object.Path("text", match.m_text);
            }
            out += '\n';
        } else {
            out += pathText;
            out += ": ";
            out += match.m_text;
            out += '\n';
        }
        ++matches;
        return spill();
    }, pDangling);
}

int CFindCommand::Run(const std::vector<std::string>& files)
{
    SMode mode{*this};
    CSourceWalk<SMode>(mode, {CReaderThreads::kAheadBytes, nullptr}).Run(files);
    m_pOut->Flush();
    // 1 means nothing matched: a failed write is an error, as grep has it.
    if (WriteFailed())
        return 2;
    return m_bFailed ? 2 : m_matches > 0 ? 0 : 1;
}

void CFindCommand::FindAhead(SItem& item, const std::string& path) const
{
    try {
        item.linesReady = AppendMatches(item.lines, path, *item.pClass, item.matches,
                                        [&] { return item.lines.size() <= kAheadTextBytes; }, &item.dangling);
        if (item.linesReady && item.pClass->StoppedEarly())
            item.damaged = CMessages::Damaged(*item.pClass);
    } catch (const std::bad_alloc&) {
        item.linesReady = false;
    }
    if (!item.linesReady) {
        std::string().swap(item.lines);
        item.dangling.clear();
        item.matches = 0;
        return;
    }
    item.pClass.reset();
    item.heldBytes = item.lines.size();
}

bool CFindCommand::WriteClass(const std::string& path, SItem& item)
{
    std::string& out = m_pOut->Buffer();
    std::string complaint;
    if (item.linesReady) {
        out += item.lines;
        m_matches += item.matches;
        m_pOut->Spill();
        complaint = std::move(item.damaged);
    } else {
        if (item.pClass->StoppedEarly())
            complaint = CMessages::Damaged(*item.pClass);
        try {
            AppendMatches(out, path, *item.pClass, m_matches, [this] { return m_pOut->Spill(); }, &item.dangling);
        } catch (const std::bad_alloc&) {
            complaint = CMessages::kNoMemoryToSearch;
        }
    }
    // A reference that names what the pool does not hold is damage, in what the search reads.
    if (complaint.empty())
        complaint = std::move(item.dangling);
    if (!complaint.empty()) {
        m_bFailed = true;
        Complain(path, complaint);
    }
    return !WriteFailed();
}

int CFindCommand::WriteError() const
{
    return m_pOut->Error();
}

bool CFindCommand::WriteFailed() const
{
    return m_pOut->Error() != 0;
}

void CFindCommand::Complain(const std::string& path, const std::string& message)
{
    // Keeps the lines and the complaints in the order they happened on a shared terminal.
    m_pOut->Flush();
    CComplaint::Write(m_err, path, message);
}
