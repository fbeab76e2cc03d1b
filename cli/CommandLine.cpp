/*
 * Turns the program's arguments into a CCommandLine and holds the texts of --help, --version and
 * usage errors. A single table, kOptions, drives it: Parse looks each dashed argument up there,
 * collects modes and modifiers as pointers to their rows, and checks the combination once all
 * arguments are seen. ParseWindow reads arguments by different rules, sorting out Qt's switches by
 * two lists of names instead of the table. Neither throws for bad input on purpose: both return an
 * object whose mode is modeUsageError and whose m_error says what was wrong. NamesOwnOption uses
 * the same table to tell which of the two parsers fits.
 */
#include "CommandLine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The synopsis that begins --help, and follows a usage error that asks for more than one mode.
constexpr const char* kUsage =
    "Usage: tessarin [--diagnostics] [FILE]\n"
    "       tessarin --print [--short-names] [--diagnostics] [--details] [--code [--lines]]\n"
    "                [--pool] [--format=json] FILE...\n"
    "       tessarin --print --verbose [--format=json] FILE...\n"
    "       tessarin --find TEXT [--ignore-case] [--short-names] [--format=json] FILE...\n"
    "       tessarin --find-string TEXT [--ignore-case] [--short-names] [--format=json] FILE...\n"
    "       tessarin --find-refs NAME [--ignore-case] [--short-names] [--format=json] FILE...\n"
    "       tessarin --diff [--short-names] [--api] [--format=json] OLD NEW\n"
    "       tessarin --source [--output-dir DIR] [--format=json] FILE...\n";

// The modes an option applies to, as bits of 1 << Mode.
constexpr unsigned Modes(std::initializer_list<CCommandLine::Mode> modes)
{
    // Built from the enum's own values: modeWindow is 0 and modePrint is 1, so Modes({modePrint,
    // modeWindow}) is 2 | 1 = 3. The enum may be reordered freely, as long as it has no more modes
    // than an unsigned has bits.
    unsigned bits = 0;
    for (const auto mode : modes)
        bits |= 1u << mode;
    return bits;
}

// A row has one of two shapes. A mode has a null flag and its appliesTo and modesText are unused;
// a modifier has a flag, and needs both of the others. Parse tells them apart by flag alone,
// because modeWindow in the mode field selects nothing. A mode's value goes to m_text, a
// modifier's to m_outputDir, so a second modifier with a value would need a place of its own.
struct SOption {
    const char* name;
    CCommandLine::Mode mode;  // the mode the option selects; modeWindow for a modifier
    const char* valueName;    // for a mode or modifier that takes the next argument as its value ("TEXT")
    // A pointer to member, so that the constant table can name a field of whichever CCommandLine
    // is being filled: line.*(option->flag).
    bool CCommandLine::*flag;  // the modifier's flag
    // Tested against 1u << m_mode after all arguments are read; a mode missing from these bits
    // makes the modifier a usage error.
    unsigned appliesTo;       // for a modifier
    const char* modesText;    // "--print", for the complaint when it stands alone
};

// Bits 2, 3 and 4, which is 4 + 8 + 16 = 28; rows combine it with other modes by |.
constexpr unsigned kFindModes =
    Modes({CCommandLine::modeFind, CCommandLine::modeFindString, CCommandLine::modeFindRefs});

// Every option of the program, once: the parser, NamesOwnOption and the help's checks read this.
constexpr SOption kOptions[] = {
    {"--print", CCommandLine::modePrint, nullptr, nullptr, 0, nullptr},
    {"--find", CCommandLine::modeFind, "TEXT", nullptr, 0, nullptr},
    {"--find-string", CCommandLine::modeFindString, "TEXT", nullptr, 0, nullptr},
    {"--find-refs", CCommandLine::modeFindRefs, "NAME", nullptr, 0, nullptr},
    {"--diff", CCommandLine::modeDiff, nullptr, nullptr, 0, nullptr},
    {"--source", CCommandLine::modeSource, nullptr, nullptr, 0, nullptr},
    {"--help", CCommandLine::modeHelp, nullptr, nullptr, 0, nullptr},
    {"-h", CCommandLine::modeHelp, nullptr, nullptr, 0, nullptr},
    {"--version", CCommandLine::modeVersion, nullptr, nullptr, 0, nullptr},
    {"--short-names", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bShortNames,
     Modes({CCommandLine::modePrint, CCommandLine::modeDiff}) | kFindModes,
     "--print, --find, --find-string, --find-refs or --diff"},
    {"--diagnostics", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bDiagnostics,
     Modes({CCommandLine::modePrint, CCommandLine::modeWindow}), "--print or the window"},
    {"--ignore-case", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bIgnoreCase, kFindModes,
     "--find, --find-string or --find-refs"},
    {"--details", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bDetails, Modes({CCommandLine::modePrint}),
     "--print"},
    {"--format=json", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bJson,
     Modes({CCommandLine::modePrint, CCommandLine::modeDiff, CCommandLine::modeSource}) | kFindModes,
     "--print, a find mode, --diff or --source"},
    {"--code", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bCode, Modes({CCommandLine::modePrint}), "--print"},
    {"--lines", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bLines, Modes({CCommandLine::modePrint}),
     "--print --code"},
    {"--pool", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bPool, Modes({CCommandLine::modePrint}), "--print"},
    {"--verbose", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bVerbose, Modes({CCommandLine::modePrint}),
     "--print"},
    {"--api", CCommandLine::modeWindow, nullptr, &CCommandLine::m_bApi, Modes({CCommandLine::modeDiff}), "--diff"},
    {"--output-dir", CCommandLine::modeWindow, "DIR", &CCommandLine::m_bOutputDir, Modes({CCommandLine::modeSource}),
     "--source"},
};

// Matches the whole argument exactly, so abbreviations are not found, and "--format=json" is one
// name: "--format=text" is an unknown option. The result points into kOptions, which lives as long
// as the program, so Parse can keep the pointers and compare them by address.
const SOption* FindOption(const std::string& arg)
{
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                    [&](const SOption& option) { return arg == option.name; });
    return found == std::end(kOptions) ? nullptr : found;
}

// Takes the line by value and changes only mode and error, so whatever the caller had set, such as
// m_bShowUsage, stays in the result. Errors found while Parse is still reading arguments pass an
// empty CCommandLine; later checks pass the line as read.
CCommandLine UsageError(CCommandLine line, std::string error)
{
    line.m_mode = CCommandLine::modeUsageError;
    line.m_error = std::move(error);
    return line;
}

// Qt takes its switches with one dash or two.
std::string QtName(const std::string& arg)
{
    // Drops one dash of two, giving the spelling the lists below use: "--style" and "-style" both
    // become "-style".
    return arg.starts_with("--") ? arg.substr(1) : arg;
}

// Qt's switches that take the next argument as their value.
bool IsQtSwitchWithValue(const std::string& arg)
{
    static constexpr const char* kWithValue[] = {
        "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qmljsdebugger", "-style", "-stylesheet",
        "-session", "-display", "-geometry", "-title", "-name", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle",
        "-font", "-fn", "-background", "-bg", "-foreground", "-fg", "-button", "-btn", "-visual", "-ncols",
        "-cmap", "-inputstyle", "-im", "-dialogs"};
    // Compares the whole argument, so "-style=fusion" does not match here. That matters to
    // ParseWindow, which skips the next argument on a match.
    return std::any_of(std::begin(kWithValue), std::end(kWithValue), [&](const char* qt) { return QtName(arg) == qt; });
}

// Qt's switches that stand alone, and those given their value after '=' (-style=fusion).
bool IsQtSwitch(const std::string& arg)
{
    static constexpr const char* kAlone[] = {"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount",
                                             "-testability", "-noxim"};
    const std::string name = QtName(arg);
    const std::size_t equals = name.find('=');
    // For "--style=fusion" the name is "-style=fusion" and equals is 6, so "-style" is looked up
    // among the switches that take a value. A switch that stands alone is not accepted with '=':
    // "-reverse=1" is no Qt switch.
    if (equals != std::string::npos)
        return IsQtSwitchWithValue(name.substr(0, equals));
    return std::any_of(std::begin(kAlone), std::end(kAlone), [&](const char* qt) { return name == qt; });
}

} // namespace

// Works in two passes: the loop sorts the arguments and fails at once on an unknown option or a
// bad value, then the checks below judge the combination, so options may come in any order. An
// error from the loop therefore comes before --help: "--help --bogus" is a usage error, while
// "--print --diff --help" shows the help.
CCommandLine CCommandLine::Parse(const std::vector<std::string>& args)
{
    CCommandLine line;
    std::vector<const SOption*> modes;
    std::vector<const SOption*> modifiers;
    bool optionsDone = false;

    // Starts at 1 because args[0] is the program's name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as files, as does everything after "--", a second
        // "--" included.
        if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
            line.m_files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
            continue;
        }
        const SOption* option = FindOption(arg);
        if (!option)
            return UsageError(CCommandLine{}, "unknown option '" + arg + "'");
        // A flag marks a modifier; the branch ends in continue, so what follows it handles modes
        // only.
        if (option->flag) {
            if (option->valueName) {
                if (i + 1 == args.size())
                    return UsageError(CCommandLine{}, std::string(option->name) + " needs " + option->valueName);
                // The flag doubles as the record that the option was given, so it must be tested
                // before it is set below. Modifiers without a value may be repeated without
                // complaint.
                if (line.*(option->flag))
                    return UsageError(CCommandLine{}, std::string(option->name) + " takes one " + option->valueName);
                // Advancing i consumes the value, which would otherwise be read as a file or an
                // option on the next round.
                line.m_outputDir = args[++i];
            }
            line.*(option->flag) = true;
            modifiers.push_back(option);
            continue;
        }
        // Compares rows, not modes: "--print --print" counts once, while "-h" and "--help" are two
        // entries. That pair never reaches the check for conflicting modes, since help returns
        // first.
        const bool again = std::find(modes.begin(), modes.end(), option) != modes.end();
        if (option->valueName) {
            // The value is the next argument, whatever it is: TEXT may start with a dash.
            if (i + 1 == args.size())
                return UsageError(CCommandLine{}, std::string(option->name) + " needs " + option->valueName);
            if (again)
                return UsageError(CCommandLine{}, std::string(option->name) + " takes one " + option->valueName);
            // With "--find --print A" the text is "--print" and A is the file; print mode is not
            // selected.
            line.m_text = args[++i];
        }
        // Holding each row once lets a size above 1 mean that different modes were asked for.
        if (!again)
            modes.push_back(option);
    }

    // --help and --version win over everything else, as with most programs.
    for (const Mode asked : {modeHelp, modeVersion})
        for (const SOption* mode : modes)
            if (mode->mode == asked) {
                // Returns before the checks on modifiers and files, which do not matter to these
                // two modes. As modeHelp is tried first, help wins when both are given, whatever
                // their order.
                line.m_mode = asked;
                return line;
            }
    if (modes.size() > 1) {
        // Must be set before the call, which copies the line. The message names the first two
        // modes in the order they were typed.
        line.m_bShowUsage = true;
        return UsageError(line, std::string(modes[0]->name) + " and " + modes[1]->name + " cannot be used together");
    }
    // Without a mode option the window is meant, so modifiers are tested against bit 1 << 0.
    // "--details A.class" fails there, because --details has only the bit of modePrint, and is
    // told to go with --print.
    line.m_mode = modes.empty() ? modeWindow : modes.front()->mode;
    for (const SOption* modifier : modifiers)
        if (!(modifier->appliesTo & (1u << line.m_mode)))
            return UsageError(line, std::string(modifier->name) + " goes with " + modifier->modesText);

    // The table can tie --lines to --print but not to another modifier, hence this check of its
    // own.
    if (line.m_bLines && !line.m_bCode)
        return UsageError(line, "--lines goes with --print --code");
    // The verbose block already holds all these add, and javap's text has no short form.
    if (line.m_bVerbose)
        for (const auto& [set, name] : {std::pair{line.m_bShortNames, "--short-names"}, {line.m_bDetails, "--details"},
                                        {line.m_bCode, "--code"}, {line.m_bLines, "--lines"}, {line.m_bPool, "--pool"}})
            if (set)
                return UsageError(line, std::string(name) + " cannot be used with --verbose");
    // The mode is settled and its modifiers fit; what remains is the number of files. The cases
    // that use modes.front() can rely on it, since only an empty list gives modeWindow.
    switch (line.m_mode) {
    case modePrint:
    case modeFind:
    case modeFindString:
    case modeFindRefs:
    case modeSource:
        if (line.m_files.empty())
            return UsageError(line, std::string(modes.front()->name) + " needs at least one FILE");
        break;
    case modeDiff:
        // Exactly two, because the order of m_files alone tells OLD from NEW.
        if (line.m_files.size() != 2)
            return UsageError(line, "--diff compares two FILEs, OLD and NEW");
        break;
    case modeWindow:
        if (line.m_files.size() > 1)
            return UsageError(line, kWindowFileError);
        break;
    // Help and version have returned already, so they have no file count to check.
    default:
        break;
    }
    return line;
}

// Values need no skipping on the way: one of the program's options that takes a value has already
// ended the search with true.
bool CCommandLine::NamesOwnOption(const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Tested before the lookup, so that a file named like an option, as in "-- --print", does
        // not count.
        if (args[i] == "--")
            return false;
        if (FindOption(args[i]))
            return true;
    }
    return false;
}

// Leaves m_mode at modeWindow and only gathers files. Errors wait until the loop is done, because
// the number of files is known only then and is complained of before an unknown option.
CCommandLine CCommandLine::ParseWindow(const std::vector<std::string>& args)
{
    CCommandLine line;
    std::string unknown;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // Takes everything after the "--" as files, dashes or not. When "--" is the last
            // argument the range is empty and nothing is added.
            line.m_files.insert(line.m_files.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // The size test lets a lone "-" through as a file, as Parse does.
        if (arg.size() > 1 && arg[0] == '-') {
            // The extra step passes over the switch's value, so that in "-title Main A.class" only
            // A.class becomes a file. If the value is missing, i moves past the end and the loop
            // stops. Of several unknown options the first is kept for the message.
            if (IsQtSwitchWithValue(arg))
                ++i;
            else if (!IsQtSwitch(arg) && unknown.empty())
                unknown = arg;
            continue;
        }
        line.m_files.push_back(arg);
    }
    if (line.m_files.size() > 1)
        return UsageError(line, kWindowFileError);
    if (!unknown.empty())
        return UsageError(line, "unknown option '" + unknown + "'");
    return line;
}

std::string CCommandLine::VersionText()
{
    // Adjacent literals are joined when compiled, so TESSARIN_VERSION has to be defined as a
    // quoted string.
    return "tessarin " TESSARIN_VERSION "\n";
}

std::string CCommandLine::UsageErrorText(const std::string& error, bool withUsage)
{
    // The parentheses are needed, as + binds tighter than ?:. kUsage ends with a line break, so
    // the closing hint starts on its own line with or without it.
    return "tessarin: " + error + "\n" + (withUsage ? kUsage : "") + "Try 'tessarin --help' for more information.\n";
}

std::string CCommandLine::HelpText()
{
    // The conversion to std::string is what lets + join the two texts; two plain literals could
    // not be added. The list of options is written by hand, not made from kOptions, so a new
    // option needs its row there and its text both here and in kUsage.
    return std::string(kUsage) +
           "\n"
           "Shows what a compiled Java class file is: its name, super class, size,\n"
           "access modifiers, version, interfaces, and every field and method as a\n"
           "line of Java.\n"
           "\n"
           "Without an option, opens the viewer window, showing FILE when one is given.\n"
           "\n"
           "FILE is a class file, an archive (.jar, .war, .ear, .zip, .jmod), a JDK's\n"
           "runtime image (JDK/lib/modules), a folder, a class inside an archive or image\n"
           "as SOURCE!/ENTRY (lib/app.jar!/org/example/Main.class,\n"
           "JDK/lib/modules!/java.base/java/lang/String.class), or the classes under a\n"
           "folder of one as SOURCE!/FOLDER/. A source of many classes shows a list of them\n"
           "to choose from in the window, and prints every class it holds with --print:\n"
           "an archive in archive order, an image or folder in byte order of the paths.\n"
           "\n"
           "  --print          write each FILE as text to standard output, no window\n"
           "  --find TEXT      write the classes and members whose name holds TEXT,\n"
           "                   one line each: PATH: class NAME, or PATH: MEMBER\n"
           "  --find-string TEXT\n"
           "                   write the String constants that hold TEXT: PATH: \"TEXT\"\n"
           "  --find-refs NAME write the references to class NAME, or to member\n"
           "                   NAME.member: PATH: uses NAME[.member:DESCRIPTOR]\n"
           "  --diff           write what changed from OLD to NEW (two FILEs), no window\n"
           "  --source         write Java source for the classes of each FILE, one unit per\n"
           "                   top-level class with its nested classes inside; a method not\n"
           "                   decompiled with certainty keeps its bytecode in a comment and\n"
           "                   throws, is named on standard error, and the exit status is 1\n"
           "  --output-dir DIR with --source: write each unit to DIR/<package path>/<Name>.java\n"
           "                   (never outside DIR) instead of to standard output\n"
           "  --ignore-case    with the find modes: match TEXT or NAME ignoring case\n"
           "  --short-names    with --print, the find modes and --diff: write java.lang\n"
           "                   names in member lines without the package\n"
           "  --diagnostics    with --print or the window: write the decoder's diagnostics to\n"
           "                   standard error\n"
           "  --details        with --print: add each class's declaration, kind, Java release,\n"
           "                   source file, member declarations as javap -p writes them, and\n"
           "                   its record, sealed, nest, inner-class and module sections\n"
           "  --code           with --print: add each method's code, as javap -c writes it\n"
           "  --lines          with --print --code: add the line-number and local-variable\n"
           "                   tables, as javap -c -l writes them\n"
           "  --pool           with --print: add the constant pool, as javap -v writes it\n"
           "  --verbose        with --print: write each class as javap -v -p writes it, every\n"
           "                   attribute included (not with --short-names, --details,\n"
           "                   --code, --lines or --pool, which it holds already)\n"
           "  --format=json    with --print: one JSON object per class (JSON Lines) instead\n"
           "                   of text, with everything --details shows (and --code and\n"
           "                   --pool add); with the find modes: one object per match;\n"
           "                   with --diff: one object with the same content as the text;\n"
           "                   with --source: one object per unit (its path, text, and the\n"
           "                   methods not decompiled);\n"
           "                   see " TESSARIN_DOC_DIR "/json.md\n"
           "  --api            with --diff: compare only public and protected members of\n"
           "                   public classes and of public or protected nested classes,\n"
           "                   and mark with ! each change that breaks code linked against OLD\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "--diff matches classes by their names, not their paths, and leaves out\n"
           "entries under META-INF/versions/; of two classes with one name, the first\n"
           "counts. It writes '--- OLD' and '+++ NEW', then each class removed (-),\n"
           "added (+) or changed (~) in byte order of the names, and a summary line.\n"
           "\n"
           "Names from class files and paths are written so that they stay on one line:\n"
           "control characters as \\uXXXX, bytes of a path that are not UTF-8 as \\xNN.\n"
           "String constants (--find-string, --pool and the String comments of --code)\n"
           "are written with javap's escapes (\\n, \\\", \\u0001).\n"
           "\n"
           "Exit status: 0 when every file was read cleanly, 1 when any was not,\n"
           "2 for a usage error. The find modes exit as grep does: 0 when something\n"
           "matched, 1 when nothing did, 2 for a usage error or when any file could\n"
           "not be read or was damaged. --diff exits as diff does: 0 when nothing\n"
           "differs, 1 when something does, 2 for a usage error or when OLD or NEW\n"
           "could not be read whole.\n";
}
