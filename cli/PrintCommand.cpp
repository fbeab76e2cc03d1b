#include "PrintCommand.h"

#include "ArchivePath.h"
#include "ClassArchive.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "Diagnostics.h"
#include "ModifiedUtf8.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

namespace {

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

CPrintCommand::CPrintCommand(bool fullNames, std::FILE* out, std::FILE* err)
    : m_bFullNames(fullNames), m_out(out), m_err(err)
{
}

std::string CPrintCommand::FormatBlock(const CJavaClass& javaClass, bool fullNames)
{
    std::string block;
    block.reserve(256 + 48 * javaClass.m_members.size());
    AppendLine(block, "Class Name:", ModifiedUtf8ToUtf8(javaClass.m_thisName));
    AppendLine(block, "Super Class:", ModifiedUtf8ToUtf8(javaClass.m_superName));
    AppendLine(block, "Class Size:", std::to_string(javaClass.m_fileSize) + " bytes");
    AppendLine(block, "Access:", AccessFlagsText(javaClass.m_accessFlags));
    AppendLine(block, "Version:",
               std::to_string(javaClass.m_majorVersion) + "." + std::to_string(javaClass.m_minorVersion));
    block += "Interfaces:\n";
    for (const auto& name : javaClass.m_interfaces) {
        block += "  ";
        AppendModifiedUtf8(block, name);
        block += '\n';
    }
    block += "Members:\n";
    // One text for every signature: a large class has tens of thousands of them.
    std::string signature;
    for (const auto& member : javaClass.m_members) {
        block += "  ";
        signature.clear();
        AppendMemberSignature(signature, member, fullNames);
        AppendModifiedUtf8(block, signature);
        block += '\n';
    }
    return block;
}

int CPrintCommand::Run(const std::vector<std::string>& files)
{
    // Reading ahead needs the decoder quiet: diagnostics go through one shared sink, in order.
    // It pays from two readers on; more than four wait on one another more than they help.
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned threads = std::min({cores > 1 ? cores - 1 : 0u, 4u, static_cast<unsigned>(files.size() / 8)});
    bool clean;
    if (threads >= 2 && !CDiagnostics::Enabled()) {
        clean = RunAhead(files, threads);
    } else {
        clean = true;
        for (const auto& path : files)
            clean = PrintPath(path) && clean;
    }
    std::fflush(m_out);
    return clean ? 0 : 1;
}

bool CPrintCommand::RunAhead(const std::vector<std::string>& files, unsigned threads)
{
    struct SSlot {
        std::atomic<bool> ready = false;
        bool plain = false;  // else an archive or an entry, printed in turn by this thread
        SPrinted printed;
    };
    const auto slots = std::make_unique<SSlot[]>(files.size());
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> written = 0;
    // How far the readers may run ahead of the writing, which bounds the blocks held.
    const std::size_t ahead = 16 * static_cast<std::size_t>(threads);

    auto read = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
            for (std::size_t done; i >= (done = written.load()) + ahead;)
                written.wait(done);
            SSlot& slot = slots[i];
            const std::string& path = files[i];
            slot.plain = path.find("!/") == std::string::npos && !CArchivePath::LooksLikeArchive(path);
            if (slot.plain)
                slot.printed = PrepareFile(path);
            slot.ready.store(true);
            slot.ready.notify_one();
        }
    };

    std::vector<std::thread> readers;
    try {
        for (unsigned t = 0; t < threads; ++t)
            readers.emplace_back(read);
    } catch (const std::system_error&) {
        // Fewer threads than asked for still read ahead; none at all reads nothing.
    }
    if (readers.empty()) {
        bool clean = true;
        for (const auto& path : files)
            clean = PrintPath(path) && clean;
        return clean;
    }

    bool clean = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SSlot& slot = slots[i];
        slot.ready.wait(false);
        clean = (slot.plain ? Emit(files[i], slot.printed) : PrintPath(files[i])) && clean;
        slot.printed = {};
        written.store(i + 1);
        written.notify_all();
    }
    for (auto& reader : readers)
        reader.join();
    return clean;
}

bool CPrintCommand::PrintPath(const std::string& path)
{
    if (const auto inArchive = CArchivePath::Split(path))
        return PrintEntry(path, *inArchive);
    if (CArchivePath::LooksLikeArchive(path))
        return PrintArchive(path);
    return PrintFile(path);
}

bool CPrintCommand::PrintFile(const std::string& path)
{
    return Emit(path, PrepareFile(path));
}

CPrintCommand::SPrinted CPrintCommand::PrepareFile(const std::string& path) const
{
    CJavaClass javaClass;
    std::string reason;
    if (!javaClass.LoadImage(path, &reason))
        return SPrinted{false, {}, reason.empty() ? "cannot be read" : reason};
    return PrepareClass(javaClass);
}

bool CPrintCommand::PrintArchive(const std::string& path)
{
    CClassArchive archive;
    std::string reason;
    if (!archive.Open(path, &reason)) {
        Complain(path, reason);
        return false;
    }
    // One damaged entry does not hide the others.
    bool clean = true;
    for (const auto& entry : archive.ClassEntries())
        clean = PrintArchiveEntry(archive, CArchivePath{path, entry}) && clean;
    return clean;
}

bool CPrintCommand::PrintEntry(const std::string& path, const CArchivePath& inArchive)
{
    CClassArchive archive;
    std::string reason;
    if (!archive.Open(inArchive.m_archive, &reason)) {
        Complain(path, reason);
        return false;
    }
    return PrintArchiveEntry(archive, inArchive);
}

bool CPrintCommand::PrintArchiveEntry(CClassArchive& archive, const CArchivePath& inArchive)
{
    const std::string shown = inArchive.Text();
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!archive.ReadEntry(inArchive.m_entry, bytes, &reason)) {
        Complain(shown, reason);
        return false;
    }
    CJavaClass javaClass;
    // The archive's bound keeps every entry far below what an image can hold.
    javaClass.LoadBuffer(std::move(bytes));
    return PrintClass(shown, javaClass);
}

bool CPrintCommand::PrintClass(const std::string& path, CJavaClass& javaClass)
{
    return Emit(path, PrepareClass(javaClass));
}

CPrintCommand::SPrinted CPrintCommand::PrepareClass(CJavaClass& javaClass) const
{
    if (!javaClass.HasMagic())
        return SPrinted{false, {}, "not a class file"};
    javaClass.Parse();
    SPrinted printed{true, FormatBlock(javaClass, m_bFullNames), {}};
    if (javaClass.StoppedEarly())
        printed.complaint = "damaged class file, stopped at byte " + std::to_string(javaClass.m_stopOffset) + ": " +
                            javaClass.m_stopReason;
    return printed;
}

bool CPrintCommand::Emit(const std::string& path, const SPrinted& printed)
{
    if (printed.hasBlock)
        WriteBlock(printed.block);
    if (printed.complaint.empty())
        return true;
    Complain(path, printed.complaint);
    return false;
}

void CPrintCommand::WriteBlock(const std::string& block)
{
    if (m_bWroteBlock)
        std::fputc('\n', m_out);
    std::fwrite(block.data(), 1, block.size(), m_out);
    m_bWroteBlock = true;
}

void CPrintCommand::Complain(const std::string& path, const std::string& message)
{
    // Keeps the blocks and the complaints in the order they happened on a shared terminal.
    std::fflush(m_out);
    std::fprintf(m_err, "tessarin: %s: %s\n", path.c_str(), message.c_str());
}
