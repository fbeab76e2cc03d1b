#pragma once

#include <string>
#include <string_view>

// Where the class file of a class named by another one is: in the archive,
// runtime image or folder the naming class came from, then among the JDK's own
// classes. Paths are as CClassSource opens them (a file, or SOURCE!/ENTRY).
class CClassLocator
{
public:
    // The JDK's own classes: the runtime image JDK/lib/modules, else its jmods
    // folder. JDK is javaHome when it is not empty, else the home of the java or
    // javac first found on searchPath (a PATH-like list), its links resolved. Empty
    // when no JDK is found.
    static std::string FindJdkClasses(const std::string& javaHome, const std::string& searchPath);
    // The same from JAVA_HOME and PATH.
    static std::string JdkClasses();

    // The path of the class wanted (dotted, as "java.lang.Object"), named by the
    // class shownName at shownPath (empty for a class from nowhere): first in
    // the same source, then in jdkClasses (see FindJdkClasses; empty for none).
    // Empty when it is in neither.
    static std::string Locate(const std::string& shownPath, std::string_view shownName, std::string_view wanted,
                              const std::string& jdkClasses);
};
