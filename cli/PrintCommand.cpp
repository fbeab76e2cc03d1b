#include "PrintCommand.h"

#include "AttributeIndex.h"
#include "ClassAttributes.h"
#include "ClassDetails.h"
#include "ClassJson.h"
#include "CodeText.h"
#include "DeclarationWriter.h"
#include "DetailsBlock.h"
#include "Complaint.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "Messages.h"
#include "ModifiedUtf8.h"
#include "PoolText.h"
#include "ReaderThreads.h"
#include "SourceWalk.h"
#include "TextOut.h"
#include "VerboseText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

namespace {

// A block made ahead of its turn may be this long; a longer one is made again when it is written.
constexpr std::size_t kAheadBlockBytes = std::size_t{1} << 20;

void AppendLine(std::string& out, const char* label, const std::string& text)
{
    out += label;
    if (!text.empty()) {
        out += ' ';
        out += text;
    }
    out += '\n';
}

// The file's time, as javap's header gives it; the epoch when it has none.
std::int64_t ModifiedTime(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_mtime) : 0;
}

} // namespace

struct CPrintCommand::SItem : SClassRead {
    std::string block;        // its block, when it was made ahead; then pClass is gone
    bool blockReady = false;
    std::string damaged;      // with a block made ahead: why the class stopped early, if it did
    std::string damagedCode;  // the block's first method whose code is damaged
    std::vector<SProblem> attributeProblems;  // the malformed attributes and dangling references the block read
};

// What the walk over the files asks of --print.
struct CPrintCommand::SMode {
    using Item = SItem;
    CPrintCommand& command;

    void MakeAhead(const std::string& path, SItem& item) const { command.MakeBlockAhead(item, path); }
    bool Class(const std::string& path, SItem& item) { return command.WriteClass(path, item); }
    void Tell(SReadProblem problem) { command.Complain(problem.path, problem.reason); }
    std::string StopReason() const { return {}; }
    bool Stopped() const { return command.WriteFailed(); }
};

CPrintCommand::CPrintCommand(const SOptions& options, std::FILE* out, std::FILE* err)
    : m_options(options), m_err(err), m_pOut(std::make_unique<CTextOut>(out))
{
}

CPrintCommand::~CPrintCommand() = default;

template <class Spill>
bool CPrintCommand::AppendBlock(std::string& out, const std::string& path, const CJavaClass& javaClass,
                                const SOptions& options, Spill spill, std::string* pDamagedCode,
                                std::int64_t modified, std::vector<SProblem>* pAttributeProblems)
{
    const bool fullNames = options.fullNames;
    if (options.verbose && !options.json) {
        const CClassAttributes attributes(javaClass);
        CVerboseText verbose(javaClass, attributes);
        const bool done = verbose.Append(out, {path, modified >= 0 ? modified : ModifiedTime(path)}, [&] { return spill(); });
        if (pDamagedCode && pDamagedCode->empty() && !verbose.Problems().empty())
            *pDamagedCode = verbose.Problems().front().reason;
        // What the text read that names what the pool does not hold, as the other modes tell it.
        if (pAttributeProblems) {
            *pAttributeProblems = attributes.Problems();
            pAttributeProblems->insert(pAttributeProblems->end(), verbose.Dangling().begin(), verbose.Dangling().end());
        }
        return done;
    }
    if (options.json) {
        const CClassDetails details(javaClass);
        if (pAttributeProblems)
            *pAttributeProblems = details.DamagedParts();
        return CClassJson::Append(out, path, javaClass, details, fullNames, spill,
                                  {options.code || options.verbose, options.lines || options.verbose,
                                   options.pool || options.verbose, options.verbose},
                                  pDamagedCode, pAttributeProblems);
    }
    AppendLine(out, "Class Name:", ModifiedUtf8ToUtf8(javaClass.m_thisName));
    AppendLine(out, "Super Class:", ModifiedUtf8ToUtf8(javaClass.m_superName));
    AppendLine(out, "Class Size:", std::to_string(javaClass.m_fileSize) + " bytes");
    AppendLine(out, "Access:", AccessFlagsText(javaClass.m_accessFlags));
    AppendLine(out, "Version:", VersionText(javaClass.m_majorVersion, javaClass.m_minorVersion));
    out += "Interfaces:\n";
    for (const auto& name : javaClass.m_interfaces) {
        out += "  ";
        AppendModifiedUtf8(out, name);
        out += '\n';
        if (!spill())
            return false;
    }
    out += "Members:\n";
    // One text for every signature: a large class has tens of thousands of them.
    std::string signature;
    for (const auto& member : javaClass.m_members) {
        out += "  ";
        signature.clear();
        AppendMemberSignature(signature, member, fullNames);
        AppendModifiedUtf8(out, signature);
        out += '\n';
        if (!spill())
            return false;
    }
    if (!options.details && !options.code && !options.pool)
        return true;

    // The sections in their order: the declarations, the code, the pool. One reading
    // of the attributes serves them all; the code needs only the declarations of its methods.
    std::optional<CClassDetails> details;
    std::optional<CClassAttributes> attributesAlone;
    if (options.details) {
        details.emplace(javaClass);
        if (!CDetailsBlock::Append(out, *details, spill))
            return false;
    } else {
        attributesAlone.emplace(javaClass);
    }
    const CClassAttributes& attributes = details ? details->Attributes() : *attributesAlone;
    if (pAttributeProblems)
        *pAttributeProblems = details ? details->DamagedParts() : attributes.Problems();
    const CAttributeIndex& index = attributes.Index();
    const CPoolText pool(javaClass.m_image, index.Pool());
    if (options.code) {
        CDeclarationWriter declarations(javaClass, attributes);
        out += "Code:\n";
        for (std::size_t member = 0; member < javaClass.m_members.size(); ++member) {
            if (javaClass.m_members[member].m_kind != kindMethod || !index.FindMemberAttribute(member, "Code"))
                continue;
            // Indented as javap indents it: the declaration two blanks in, its code four.
            out += "  ";
            AppendModifiedUtf8(out, declarations.MemberDeclaration(member));
            out += ";\n";
            bool clean = true;
            AppendMemberCode(out, javaClass, index, pool, member, options.lines, &clean, pAttributeProblems);
            if (!clean && pDamagedCode && pDamagedCode->empty()) {
                AppendModifiedUtf8(*pDamagedCode, javaClass.m_members[member].m_name);
                if (pDamagedCode->empty())
                    *pDamagedCode = CMessages::kNoMethodName;
            }
            if (!spill())
                return false;
        }
    }
    if (options.pool) {
        pool.AppendSection(out, pAttributeProblems);
        if (!spill())
            return false;
    }
    return true;
}

int CPrintCommand::Run(const std::vector<std::string>& files)
{
    SMode mode{*this};
    // Only the verbose block writes an entry's time.
    CSourceWalk<SMode>(mode, {CReaderThreads::kAheadBytes, nullptr, m_options.verbose && !m_options.json}).Run(files);
    m_pOut->Flush();
    return m_bClean && !WriteFailed() ? 0 : 1;
}

void CPrintCommand::MakeBlockAhead(SItem& item, const std::string& path) const
{
    // Made in a buffer each reader keeps, which stays in its cache, then copied
    // out whole: appended to piece by piece, a new block would be cold memory.
    thread_local std::string scratch;
    scratch.clear();
    try {
        item.blockReady = AppendBlock(scratch, path, *item.pClass, m_options,
                                      [&] { return scratch.size() <= kAheadBlockBytes; }, &item.damagedCode,
                                      item.modified, &item.attributeProblems);
        if (item.blockReady) {
            item.block.assign(scratch);
            if (item.pClass->StoppedEarly())
                item.damaged = CMessages::Damaged(*item.pClass);
        }
    } catch (const std::bad_alloc&) {
        item.blockReady = false;
    }
    if (scratch.capacity() > 2 * kAheadBlockBytes)
        std::string().swap(scratch);  // after one long text: kept, it would stay as long as the thread
    // A block too long to make ahead is streamed when its turn comes.
    if (!item.blockReady) {
        std::string().swap(item.block);
        std::string().swap(item.damagedCode);
        std::vector<SProblem>().swap(item.attributeProblems);
        return;
    }
    // The record is let go here, on the reader, while its memory is still in the
    // reader's cache for the next class to take; only the block waits for its turn.
    item.pClass.reset();
    item.heldBytes = item.block.size();
}

bool CPrintCommand::WriteClass(const std::string& path, SItem& item)
{
    StartBlock();
    if (item.blockReady) {
        m_pOut->Buffer() += item.block;
        m_pOut->Spill();
        Finish(path, item.damaged, item.damagedCode, item.attributeProblems);
        return !WriteFailed();
    }
    const CJavaClass& javaClass = *item.pClass;
    std::string damagedCode;
    std::vector<SProblem> attributeProblems;
    AppendBlock(m_pOut->Buffer(), path, javaClass, m_options, [this] { return m_pOut->Spill(); }, &damagedCode,
                item.modified, &attributeProblems);
    Finish(path, javaClass.StoppedEarly() ? CMessages::Damaged(javaClass) : std::string(), damagedCode,
           attributeProblems);
    return !WriteFailed();
}

void CPrintCommand::Finish(const std::string& path, const std::string& damaged, const std::string& damagedCode,
                           const std::vector<SProblem>& attributeProblems)
{
    if (WriteFailed()) {
        m_bClean = false;
        return;
    }
    if (!damaged.empty()) {
        Complain(path, damaged);
        return;
    }
    // A mode that reads the attributes takes a malformed one, or one that names
    // what the pool does not hold, as damage, and still shows the rest.
    for (const SProblem& problem : attributeProblems)
        Complain(path, problem.reason);
    if (!damagedCode.empty() && m_options.verbose)
        Complain(path, CMessages::DamagedPart(damagedCode, m_options.json));
    else if (!damagedCode.empty())
        Complain(path, CMessages::DamagedCode(damagedCode, m_options.json));
}

void CPrintCommand::StartBlock()
{
    // JSON Lines have no empty line between them.
    if (m_bWroteBlock && !m_options.json)
        m_pOut->Buffer() += '\n';
    m_bWroteBlock = true;
}

int CPrintCommand::WriteError() const
{
    return m_pOut->Error();
}

bool CPrintCommand::WriteFailed() const
{
    return m_pOut->Error() != 0;
}

void CPrintCommand::Complain(const std::string& path, const std::string& message)
{
    m_bClean = false;
    // Keeps the blocks and the complaints in the order they happened on a shared terminal.
    m_pOut->Flush();
    CComplaint::Write(m_err, path, message);
}
