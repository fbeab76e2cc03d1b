#pragma once

#include "JavaClass.h"
#include "MethodDecompiler.h"
#include "SourceUnit.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The classes read from one FILE made into compilation units, as the command
// line's --source and the window's Source pane both write them: each top-level
// class with the classes nested in it inside, an inner class given alone as a
// unit of its own. A class read alone finds its nested classes beside it, as
// javac wrote them (Outer$Inner.class): in the same folder, archive or runtime image.
class CSourceUnits
{
public:
    struct SClass {
        std::string path;     // as messages show it
        std::string release;  // "N" for an entry under META-INF/versions/N/
        std::string name;     // slashed
        std::string outer;    // slashed, when the class says it is nested in another
        std::unique_ptr<CJavaClass> pClass;
    };
    // Writes one unit; false stops the rest.
    using Writer = std::function<bool(const SClass& top, SSourceUnit& unit)>;

    explicit CSourceUnits(SDecompileLimits limits = {});
    ~CSourceUnits();

    void Add(const std::string& path, std::unique_ptr<CJavaClass> javaClass);
    // Adds the class files beside the class read alone from path whose names say
    // they are nested in it. In a folder only regular files count, never a link.
    void AddBeside(const std::string& path);
    // Each unit in the order its class was added: every class but those nested in
    // another one here, module-info and package-info.
    void Decompile(const Writer& write) const;
    void Clear()
    {
        m_classes.clear();
        m_byName.clear();
    }
    bool Empty() const { return m_classes.empty(); }

    // The unit of the class read alone from path, with its nested classes beside it.
    static SSourceUnit DecompileAlone(const std::string& path, std::unique_ptr<CJavaClass> javaClass,
                                      SDecompileLimits limits = {});

private:
    const SClass* Find(const std::string& release, std::string_view name) const;
    SSourceUnit Unit(const SClass& top) const;

    std::vector<SClass> m_classes;
    std::map<std::pair<std::string, std::string>, std::size_t> m_byName;  // release and name to the first such class
    SDecompileLimits m_limits;
};
