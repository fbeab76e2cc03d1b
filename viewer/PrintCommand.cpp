/*
 * Sends each path down one of three routes, a plain file, a whole archive or one entry of an
 * archive, which meet in PrintClass to be parsed, formatted and written. Blocks go to m_out and
 * complaints to m_err, so redirected output holds blocks only. A step that fails complains first
 * and then returns false; the results are combined up to Run, where one failure makes the exit
 * code 1 but does not stop the remaining files.
 */
#include "PrintCommand.h"

#include "ArchivePath.h"
#include "ClassArchive.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "ModifiedUtf8.h"

namespace {

// Without text the line ends right after the label, with no trailing blank; java/lang/Object,
// which has no super class, gives just "Super Class:".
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
    // An estimate that saves regrowing the string: 1,000 members reserve 256 + 48,000 = 48,256
    // bytes. Longer signatures still fit, at the cost of a reallocation.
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
        // The signature is put together in the class file's modified UTF-8 and converted here in
        // one go, so it must not be added to the block directly.
        AppendModifiedUtf8(block, signature);
        block += '\n';
    }
    return block;
}

int CPrintCommand::Run(const std::vector<std::string>& files)
{
    bool clean = true;
    // The call has to stand left of &&: the other way round, the first failure would short-circuit
    // and skip every later file.
    for (const auto& path : files)
        clean = PrintPath(path) && clean;
    std::fflush(m_out);
    return clean ? 0 : 1;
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
    CJavaClass javaClass;
    std::string reason;
    if (!javaClass.LoadImage(path, &reason)) {
        Complain(path, reason);
        return false;
    }
    return PrintClass(path, javaClass);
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
    // As in Run, the call comes first so that it is made for each entry. An archive without class
    // entries prints nothing and counts as clean.
    for (const auto& entry : archive.ClassEntries())
        clean = PrintArchiveEntry(archive, CArchivePath{path, entry}) && clean;
    return clean;
}

bool CPrintCommand::PrintEntry(const std::string& path, const CArchivePath& inArchive)
{
    CClassArchive archive;
    std::string reason;
    if (!archive.Open(inArchive.m_archive, &reason)) {
        // Names the path as it was given, since no entry has been reached yet; later complaints
        // use the text built from the archive and entry.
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
    // Checked before parsing, so a file of another kind gets a complaint and no block at all.
    if (!javaClass.HasMagic()) {
        Complain(path, "not a class file");
        return false;
    }
    javaClass.Parse();
    // Written before the check for damage, so a class that breaks off midway still shows what was
    // decoded, followed by the complaint.
    WriteBlock(FormatBlock(javaClass, m_bFullNames));
    if (javaClass.StoppedEarly()) {
        Complain(path, "damaged class file, stopped at byte " + std::to_string(javaClass.m_stopOffset) + ": " +
                           javaClass.m_stopReason);
        return false;
    }
    return true;
}

void CPrintCommand::WriteBlock(const std::string& block)
{
    // The blank line goes in front of every block but the first, so three blocks have two blank
    // lines between them and none at the end.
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
