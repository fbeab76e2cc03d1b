#include "PrintCommand.h"

#include "AttributeIndex.h"
#include "ClassAttributes.h"
#include "ClassDetails.h"
#include "ClassJson.h"
#include "ClassSource.h"
#include "CodeText.h"
#include "Complaint.h"
#include "DeclarationWriter.h"
#include "DetailsBlock.h"
#include "Diagnostics.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "ModifiedUtf8.h"
#include "OrderedReadAhead.h"
#include "PathText.h"
#include "PoolText.h"
#include "ReadEntriesInOrder.h"
#include "ReaderThreads.h"
#include "TextOut.h"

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

} // namespace

struct CPrintCommand::SPrepared {
    CClassSource source;                 // what the path named, or what an entry held
    std::unique_ptr<CJavaClass> pClass;  // the class, decoded, for a class
    std::string block;                   // its block, when it was made ahead; then pClass is gone
    bool blockReady = false;
    std::string damaged;                 // with a block made ahead: why the class stopped early, if it did
    std::string damagedCode;             // the block's first method whose code is damaged
    bool bBudgetStop = false;            // an entry refused because the archive's budget is spent
    std::uint64_t charge = 0;            // what reading an entry took from the budget
    std::size_t heldBytes = 0;
    bool bInTurn = false;                // left for the writing thread to make in its turn
};

CPrintCommand::CPrintCommand(const SOptions& options, std::FILE* out, std::FILE* err)
    : m_options(options), m_err(err), m_pOut(std::make_unique<CTextOut>(out))
{
}

CPrintCommand::~CPrintCommand() = default;

template <class Spill>
bool CPrintCommand::AppendBlock(std::string& out, const std::string& path, const CJavaClass& javaClass,
                                const SOptions& options, Spill spill, std::string* pDamagedCode)
{
    const bool fullNames = options.fullNames;
    if (options.json) {
        return CClassJson::Append(out, path, javaClass, CClassDetails(javaClass), fullNames, spill,
                                  {options.code, options.lines, options.pool}, pDamagedCode);
    }
    AppendLine(out, "Class Name:", ModifiedUtf8ToUtf8(javaClass.m_thisName));
    AppendLine(out, "Super Class:", ModifiedUtf8ToUtf8(javaClass.m_superName));
    AppendLine(out, "Class Size:", std::to_string(javaClass.m_fileSize) + " bytes");
    AppendLine(out, "Access:", AccessFlagsText(javaClass.m_accessFlags));
    AppendLine(out, "Version:", std::to_string(javaClass.m_majorVersion) + "." + std::to_string(javaClass.m_minorVersion));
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
            AppendMemberCode(out, javaClass, index, pool, member, options.lines, &clean);
            if (!clean && pDamagedCode && pDamagedCode->empty()) {
                AppendModifiedUtf8(*pDamagedCode, javaClass.m_members[member].m_name);
                if (pDamagedCode->empty())
                    *pDamagedCode = "without a name";
            }
            if (!spill())
                return false;
        }
    }
    if (options.pool) {
        pool.AppendSection(out);
        if (!spill())
            return false;
    }
    return true;
}

std::string CPrintCommand::FormatBlock(const CJavaClass& javaClass, bool fullNames)
{
    std::string block;
    SOptions options;
    options.fullNames = fullNames;
    AppendBlock(block, std::string(), javaClass, options, [] { return true; });
    return block;
}

int CPrintCommand::Run(const std::vector<std::string>& files)
{
    // Reading ahead needs the decoder quiet: diagnostics go through one shared sink, in order.
    const unsigned threads = CReaderThreads::ForFiles(files.size());
    bool clean;
    if (threads >= 2 && !CDiagnostics::Enabled()) {
        clean = RunAhead(files, threads);
    } else {
        clean = true;
        for (const auto& path : files) {
            if (WriteFailed())
                break;
            SPrepared prepared = Prepare(path);
            clean = Emit(path, prepared) && clean;
        }
    }
    m_pOut->Flush();
    return clean && !WriteFailed() ? 0 : 1;
}

CPrintCommand::SPrepared CPrintCommand::Prepare(const std::string& path) const
{
    SPrepared prepared;
    try {
        prepared.source = CClassSource::Open(path);
        if (prepared.source.m_kind == CClassSource::kindClass)
            PrepareClass(prepared);
    } catch (const std::bad_alloc&) {
        prepared = SPrepared();
        prepared.source.m_reason = "not enough memory to read it";
    }
    return prepared;
}

void CPrintCommand::PrepareClass(SPrepared& prepared) const
{
    prepared.pClass = std::make_unique<CJavaClass>();
    CJavaClass& javaClass = *prepared.pClass;
    javaClass.LoadBuffer(std::move(prepared.source.m_image), prepared.source.m_fileSize);
    if (javaClass.HasMagic())
        javaClass.Parse();
    prepared.heldBytes = CReaderThreads::kRecordPerImageByte * javaClass.m_image.size();
}

void CPrintCommand::MakeBlockAhead(SPrepared& prepared, const std::string& path) const
{
    if (!prepared.pClass || !prepared.pClass->HasMagic())
        return;
    // Made in a buffer each reader keeps, which stays in its cache, then copied
    // out whole: appended to piece by piece, a new block would be cold memory.
    thread_local std::string scratch;
    scratch.clear();
    try {
        prepared.blockReady =
            AppendBlock(scratch, path, *prepared.pClass, m_options,
                        [&] { return scratch.size() <= kAheadBlockBytes; }, &prepared.damagedCode);
        if (prepared.blockReady) {
            prepared.block.assign(scratch);
            if (prepared.pClass->StoppedEarly())
                prepared.damaged = CComplaint::Damaged(*prepared.pClass);
        }
    } catch (const std::bad_alloc&) {
        prepared.blockReady = false;
    }
    if (scratch.capacity() > 2 * kAheadBlockBytes)
        std::string().swap(scratch);  // after one long text: kept, it would stay as long as the thread
    // A block too long to make ahead is streamed when its turn comes.
    if (!prepared.blockReady) {
        std::string().swap(prepared.block);
        return;
    }
    // The record is let go here, on the reader, while its memory is still in the
    // reader's cache for the next class to take; only the block waits for its turn.
    prepared.pClass.reset();
    prepared.heldBytes = prepared.block.size();
}

bool CPrintCommand::RunAhead(const std::vector<std::string>& files, unsigned threads)
{
    bool clean = true;
    COrderedReadAhead<SPrepared> ahead(files.size(), threads, CReaderThreads::kAheadBytes);
    const bool ran = ahead.Run([] { return 0; },
                               [&](int, std::size_t i) {
                                   SPrepared prepared = Prepare(files[i]);
                                   MakeBlockAhead(prepared, files[i]);
                                   return prepared;
                               },
                               [&](std::size_t i) { return Prepare(files[i]); },
                               [&](std::size_t i, SPrepared& prepared) {
                                   clean = Emit(files[i], prepared) && clean;
                                   return !WriteFailed();
                               });
    if (!ran) {
        for (const auto& path : files) {
            if (WriteFailed())
                break;
            SPrepared prepared = Prepare(path);
            clean = Emit(path, prepared) && clean;
        }
    }
    return clean;
}

bool CPrintCommand::Emit(const std::string& path, SPrepared& prepared)
{
    switch (prepared.source.m_kind) {
    case CClassSource::kindNone:
        Complain(path, prepared.source.m_reason);
        return false;
    case CClassSource::kindEntries:
        return EmitEntries(prepared.source);
    case CClassSource::kindClass:
        break;
    }
    if (prepared.blockReady) {
        StartBlock();
        m_pOut->Buffer() += prepared.block;
        m_pOut->Spill();
        return Finish(path, prepared.damaged, prepared.damagedCode);
    }
    return EmitClass(path, *prepared.pClass);
}

CPrintCommand::SPrepared CPrintCommand::PrepareEntry(CEntrySource& entries, std::size_t index) const
{
    SPrepared prepared;
    try {
        CClassSource& read = prepared.source;
        if (!entries.Read(index, read.m_image, &read.m_reason)) {
            prepared.bBudgetStop = read.m_reason == CEntrySource::kBudgetReason;
            return prepared;
        }
        read.m_kind = CClassSource::kindClass;
        read.m_fileSize = read.m_image.size();
        PrepareClass(prepared);
    } catch (const std::bad_alloc&) {
        prepared = SPrepared();
        prepared.source.m_reason = "not enough memory to read it";
    }
    return prepared;
}

bool CPrintCommand::EmitEntries(CClassSource& source)
{
    CEntrySource& entries = *source.m_pEntries;
    const std::size_t count = source.m_listed.size();
    // One damaged entry does not hide the others; a spent budget ends the archive.
    bool clean = source.m_problems.empty();
    // What a folder passed over (a link loop, a folder it may not list) is told first.
    for (const SPassedOver& problem : source.m_problems)
        Complain(source.EntryPathOf(problem.path), problem.reason);
    bool stopped = false;
    auto emit = [&](std::size_t k, SPrepared& prepared) {
        const std::string path = source.EntryPath(source.m_listed[k]);
        if (prepared.bBudgetStop) {
            Complain(source.m_sourcePath, "stopped after " + std::to_string(k) + " of " + std::to_string(count) +
                                              " entries: " + prepared.source.m_reason);
            stopped = true;
            return false;
        }
        clean = Emit(path, prepared) && clean;
        return !WriteFailed();
    };

    const unsigned threads = CDiagnostics::Enabled() ? 0 : CReaderThreads::ForEntries(count);
    ReadEntriesInOrder<SPrepared>(
        entries, count, threads, CReaderThreads::kAheadBytes,
        [&](CEntrySource& from, std::size_t k, bool ahead) {
            SPrepared prepared = PrepareEntry(from, source.m_listed[k]);
            if (ahead)
                MakeBlockAhead(prepared, source.EntryPath(source.m_listed[k]));
            return prepared;
        },
        emit);
    return clean && !stopped;
}

bool CPrintCommand::EmitClass(const std::string& path, CJavaClass& javaClass)
{
    if (!javaClass.HasMagic()) {
        Complain(path, "not a class file");
        return false;
    }
    StartBlock();
    std::string damagedCode;
    AppendBlock(m_pOut->Buffer(), path, javaClass, m_options, [this] { return m_pOut->Spill(); }, &damagedCode);
    return Finish(path, javaClass.StoppedEarly() ? CComplaint::Damaged(javaClass) : std::string(), damagedCode);
}

bool CPrintCommand::Finish(const std::string& path, const std::string& damaged, const std::string& damagedCode)
{
    if (WriteFailed())
        return false;
    if (!damaged.empty()) {
        Complain(path, damaged);
        return false;
    }
    if (!damagedCode.empty()) {
        Complain(path, "damaged code in method " + damagedCode +
                           (m_options.json ? "; its problems say where" : "; its Code section says where"));
        return false;
    }
    return true;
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
    // Keeps the blocks and the complaints in the order they happened on a shared terminal.
    m_pOut->Flush();
    CComplaint::Write(m_err, path, message);
}
