#pragma once

#include <cstddef>
#include <string>

class CJavaClass;

// Every message the program writes about what it read, once (for the command
// line and the window alike): the reasons that
// follow "tessarin: PATH: " and the lines of their own. The usage errors are
// CCommandLine's, made from its table of options.
class CMessages
{
public:
    static constexpr const char* kNotClassFile = "not a class file";
    static constexpr const char* kNoMemoryToRead = "not enough memory to read it";
    static constexpr const char* kNoMemoryToSearch = "not enough memory to search it";
    static constexpr const char* kNoClassName = "no class name, left out of the comparison";
    // Whole lines, for running out where nothing can go on.
    static constexpr const char* kNoMemoryLine = "tessarin: not enough memory\n";
    static constexpr const char* kNoMemoryToCompareLine = "tessarin: not enough memory to compare them\n";

    // "stopped after DONE of COUNT entries: REASON", for a source that ended early.
    static std::string StoppedAfter(std::size_t done, std::size_t count, const std::string& reason);
    // "damaged class file, stopped at byte N: REASON", for a class whose parse stopped early.
    static std::string Damaged(const CJavaClass& javaClass);
    // "damaged code in method NAME; ... says where", as --print's text or JSON shows where.
    static std::string DamagedCode(const std::string& method, bool json);
    // "damaged WHAT", and with json where to look, for a part --verbose could not decode.
    static std::string DamagedPart(const std::string& what, bool json);
    // The name a message gives a method without one.
    static constexpr const char* kNoMethodName = "without a name";
    // "class NAME was read before, from PATH; the first counts", for the second of two classes of one name.
    static std::string ReadBefore(const CJavaClass& javaClass, const std::string& firstPath);
    // "class NAME is not compared, since this entry could not be read", for the entry of a --diff side
    // that may have held the class the other side has.
    static std::string NotCompared(const CJavaClass& javaClass);
    // "class NAME is not compared, since this folder could not be listed", for a folder of a
    // --diff side that may have held the class the other side has.
    static std::string NotComparedUnlisted(const CJavaClass& javaClass);
    // "its classes take more than N MiB to compare", for a side of --diff too large to keep.
    static std::string TooLargeToCompare(std::size_t bytes);
    // "tessarin: write error: REASON\n", for errno value error.
    static std::string WriteErrorLine(int error);
    // "tessarin: cannot load the window: REASON\n".
    static std::string CannotLoadWindowLine(const std::string& reason);
};
