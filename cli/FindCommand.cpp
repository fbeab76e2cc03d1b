#include "FindCommand.h"

#include "Complaint.h"
#include "JsonText.h"

#include "ClassSource.h"
#include "Diagnostics.h"
#include "JavaClass.h"
#include "OrderedReadAhead.h"
#include "PathText.h"
#include "ReadEntriesInOrder.h"
#include "ReaderThreads.h"
#include "TextOut.h"

#include <new>

namespace {

// The lines of a class found ahead of their turn may be this long; longer ones are found again when written.
constexpr std::size_t kAheadTextBytes = std::size_t{1} << 20;
// What an open source of entries holds, for the same count, so that only so many are open ahead.
constexpr std::size_t kOpenSourceBytes = std::size_t{1} << 20;
constexpr std::size_t kBytesPerEntry = 128;

} // namespace

// What was found in one class, or why it could not be searched.
struct CFindCommand::SFound {
    std::string lines;                   // when found ahead
    bool linesReady = false;
    std::size_t matches = 0;             // the lines' count
    std::unique_ptr<CJavaClass> pClass;  // the class, when its lines are found in turn
    std::string complaint;               // what to say after the lines (not a class file, damaged)
    std::string readFailure;             // why the entry could not be read
    bool bBudgetStop = false;            // the entry's source has inflated all it may
    std::uint64_t charge = 0;            // what reading the entry took from the budget
    std::size_t heldBytes = 0;
    bool bInTurn = false;                // left for the writing thread to find in its turn
};

struct CFindCommand::SPrepared {
    CClassSource source;
    SFound found;  // for a class file
    std::size_t heldBytes = 0;
    bool bInTurn = false;  // left for the writing thread to make in its turn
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
                                 std::size_t& matches, Spill spill) const
{
    static constexpr const char* kKinds[] = {"class", "member", "string", "ref"};
    // "PATH: WHAT", or one "match" object a line; false when spill() says to stop.
    const std::string pathText = m_bJson ? std::string() : PathText(path);
    return m_matcher.ForEachMatch(javaClass, [&](const CClassMatcher::SMatch& match) {
        if (m_bJson) {
            out += R"({"schema":1,"type":"match","path":)";
            CJsonText::AppendPath(out, path);
            out += R"(,"match":")";
            out += kKinds[match.m_kind];
            out += R"(","text":)";
            CJsonText::AppendPath(out, match.m_text);
            out += "}\n";
        } else {
            out += pathText;
            out += ": ";
            out += match.m_text;
            out += '\n';
        }
        ++matches;
        return spill();
    });
}

int CFindCommand::Run(const std::vector<std::string>& files)
{
    // Reading ahead needs the decoder quiet: diagnostics go through one shared sink, in order.
    const unsigned threads = CDiagnostics::Enabled() ? 0 : CReaderThreads::ForFiles(files.size());
    auto emit = [&](std::size_t i, SPrepared& prepared) {
        Emit(files[i], prepared);
        return !WriteFailed();
    };
    bool ran = false;
    if (threads >= 2) {
        COrderedReadAhead<SPrepared> ahead(files.size(), threads, CReaderThreads::kAheadBytes);
        ran = ahead.Run([] { return 0; }, [&](int, std::size_t i) { return Prepare(files[i], true); },
                        [&](std::size_t i) { return Prepare(files[i], false); }, emit);
    }
    for (std::size_t i = 0; !ran && i < files.size(); ++i) {
        SPrepared prepared = Prepare(files[i], false);
        if (!emit(i, prepared))
            break;
    }
    m_pOut->Flush();
    if (WriteFailed())
        return 1;
    return m_bFailed ? 2 : m_matches > 0 ? 0 : 1;
}

void CFindCommand::SearchClass(const std::string& path, std::unique_ptr<CJavaClass> pClass, SFound& found,
                               bool ahead) const
{
    CJavaClass& javaClass = *pClass;
    if (!javaClass.HasMagic()) {
        found.complaint = "not a class file";
        return;
    }
    javaClass.Parse();
    if (javaClass.StoppedEarly())
        found.complaint = CComplaint::Damaged(javaClass);
    if (ahead) {
        try {
            found.linesReady = AppendMatches(found.lines, path, javaClass, found.matches,
                                             [&] { return found.lines.size() <= kAheadTextBytes; });
        } catch (const std::bad_alloc&) {
            found.linesReady = false;
        }
        if (found.linesReady) {
            found.heldBytes = found.lines.size();
            return;
        }
        std::string().swap(found.lines);
        found.matches = 0;
    }
    found.heldBytes = CReaderThreads::kRecordPerImageByte * javaClass.m_image.size();
    found.pClass = std::move(pClass);
}

void CFindCommand::SearchEntry(CEntrySource& entries, std::size_t index, const std::string& path, SFound& found,
                               bool ahead) const
{
    try {
        std::vector<std::uint8_t> bytes;
        if (!entries.Read(index, bytes, &found.readFailure)) {
            found.bBudgetStop = found.readFailure == CEntrySource::kBudgetReason;
            return;
        }
        auto pClass = std::make_unique<CJavaClass>();
        pClass->LoadBuffer(std::move(bytes));
        SearchClass(path, std::move(pClass), found, ahead);
    } catch (const std::bad_alloc&) {
        found = SFound();
        found.readFailure = "not enough memory to read it";
    }
}

CFindCommand::SPrepared CFindCommand::Prepare(const std::string& path, bool ahead) const
{
    SPrepared prepared;
    try {
        prepared.source = CClassSource::Open(path);
        switch (prepared.source.m_kind) {
        case CClassSource::kindClass: {
            auto pClass = std::make_unique<CJavaClass>();
            pClass->LoadBuffer(std::move(prepared.source.m_image), prepared.source.m_fileSize);
            SearchClass(path, std::move(pClass), prepared.found, ahead);
            prepared.heldBytes = prepared.found.heldBytes;
            break;
        }
        case CClassSource::kindEntries:
            prepared.heldBytes = kOpenSourceBytes + kBytesPerEntry * prepared.source.m_pEntries->Entries().size();
            break;
        case CClassSource::kindNone:
            break;
        }
    } catch (const std::bad_alloc&) {
        prepared = SPrepared();
        prepared.source.m_reason = "not enough memory to read it";
    }
    return prepared;
}

void CFindCommand::Emit(const std::string& path, SPrepared& prepared)
{
    switch (prepared.source.m_kind) {
    case CClassSource::kindNone:
        Complain(path, prepared.source.m_reason);
        return;
    case CClassSource::kindEntries:
        EmitEntries(prepared.source);
        return;
    case CClassSource::kindClass:
        EmitFound(path, prepared.found);
        return;
    }
}

void CFindCommand::EmitEntries(CClassSource& source)
{
    CEntrySource& entries = *source.m_pEntries;
    const std::size_t count = source.m_listed.size();
    // One damaged entry does not hide the others; a spent budget ends the source.
    auto emit = [&](std::size_t k, SFound& found) {
        const std::string path = source.EntryPath(source.m_listed[k]);
        if (found.readFailure.empty())
            return EmitFound(path, found);
        if (found.bBudgetStop) {
            Complain(source.m_sourcePath, "stopped after " + std::to_string(k) + " of " + std::to_string(count) +
                                              " entries: " + found.readFailure);
            return false;
        }
        Complain(path, found.readFailure);
        return !WriteFailed();
    };

    const unsigned threads = CDiagnostics::Enabled() ? 0 : CReaderThreads::ForEntries(count);
    ReadEntriesInOrder<SFound>(entries, count, threads, CReaderThreads::kAheadBytes,
                               [&](CEntrySource& from, std::size_t k, bool ahead) {
                                   SFound found;
                                   const std::size_t index = source.m_listed[k];
                                   SearchEntry(from, index, ahead ? source.EntryPath(index) : std::string(), found,
                                               ahead);
                                   return found;
                               },
                               emit);
}

bool CFindCommand::EmitFound(const std::string& path, SFound& found)
{
    std::string& out = m_pOut->Buffer();
    if (found.linesReady) {
        out += found.lines;
        m_matches += found.matches;
        m_pOut->Spill();
    } else if (found.pClass && found.pClass->HasMagic()) {
        try {
            AppendMatches(out, path, *found.pClass, m_matches, [this] { return m_pOut->Spill(); });
        } catch (const std::bad_alloc&) {
            found.complaint = "not enough memory to search it";
        }
    }
    if (!found.complaint.empty())
        Complain(path, found.complaint);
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
    m_bFailed = true;
    // Keeps the lines and the complaints in the order they happened on a shared terminal.
    m_pOut->Flush();
    CComplaint::Write(m_err, path, message);
}
