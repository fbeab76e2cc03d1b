/*
 * Builds the wording of messages and returns it as strings, printing nothing itself. The functions
 * whose names end in Line return a whole line, with the program's name in front and the newline at
 * the end; the others return only the reason, which the caller puts in its own line. A class name
 * is converted from modified UTF-8 before it goes in, and a path goes through PathText.
 */
#include "Messages.h"

#include "JavaClass.h"
#include "ModifiedUtf8.h"
#include "PathText.h"

#include <cstring>

std::string CMessages::StoppedAfter(std::size_t done, std::size_t count, const std::string& reason)
{
    return "stopped after " + std::to_string(done) + " of " + std::to_string(count) + " entries: " + reason;
}

std::string CMessages::Damaged(const CJavaClass& javaClass)
{
    return "damaged class file, stopped at byte " + std::to_string(javaClass.m_stopOffset) + ": " +
           javaClass.m_stopReason;
}

// The method's name goes in as given, with no conversion here.
std::string CMessages::DamagedCode(const std::string& method, bool json)
{
    return "damaged code in method " + method + (json ? "; its problems say where" : "; its Code section says where");
}

std::string CMessages::DamagedPart(const std::string& what, bool json)
{
    return "damaged " + what + (json ? "; its problems say where" : "");
}

std::string CMessages::ReadBefore(const CJavaClass& javaClass, const std::string& firstPath)
{
    return "class " + ModifiedUtf8ToUtf8(javaClass.m_thisName) + " was read before, from " + PathText(firstPath) +
           "; the first counts";
}

std::string CMessages::NotCompared(const CJavaClass& javaClass)
{
    return "class " + ModifiedUtf8ToUtf8(javaClass.m_thisName) + " is not compared, since this entry could not be read";
}

std::string CMessages::NotComparedUnlisted(const CJavaClass& javaClass)
{
    return "class " + ModifiedUtf8ToUtf8(javaClass.m_thisName) + " is not compared, since this folder could not be listed";
}

std::string CMessages::TooLargeToCompare(std::size_t bytes)
{
    // The shift divides by 1,048,576 and rounds down: 3,670,016 bytes (3.5 MiB) gives "3 MiB", and
    // less than one MiB gives "0 MiB".
    return "its classes take more than " + std::to_string(bytes >> 20) + " MiB to compare";
}

std::string CMessages::WriteErrorLine(int error)
{
    return std::string("tessarin: write error: ") + std::strerror(error) + "\n";
}

std::string CMessages::CannotLoadWindowLine(const std::string& reason)
{
    return "tessarin: cannot load the window: " + reason + "\n";
}
