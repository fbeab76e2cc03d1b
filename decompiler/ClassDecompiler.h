#pragma once

#include "EnumSwitchMap.h"
#include "MethodDecompiler.h"
#include "SourceUnit.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;
class CSourceNames;
struct SAnnotations;
struct SAccessor;
struct SLocalClass;

// Writes one compilation unit: a top-level class (or an inner class given alone)
// with its package, its declaration, fields, methods and the member classes
// nested in it. A method that cannot be decompiled with certainty keeps its
// bytecode in a comment and throws; the unit compiles either way.
class CClassDecompiler
{
public:
    // The class file of a nested class, by its slashed name; null when it is not at hand.
    using NestedLookup = std::function<const CJavaClass*(std::string_view)>;

    CClassDecompiler(const CJavaClass& topLevel, NestedLookup lookup, SDecompileLimits limits = {});
    ~CClassDecompiler();

    SSourceUnit Decompile();

    // The class's own name and its super class's as stored (slashed, java/lang/Object), read
    // from the pool: the record's dotted names cannot tell a '.' in a name from a package's.
    static std::string StoredName(const CJavaClass& javaClass, bool super = false);

private:
    struct SWriting;
    struct SMethodShape;
    struct SLocalWriting;

    void Prepare(SWriting& w);
    void AppendClass(std::string& out, const CJavaClass& javaClass, int indent, int depth, SSourceUnit& unit);
    void LearnMembers(SWriting& w) const;
    void AppendDeclaration(std::string& out, const SWriting& w) const;
    // A class that the sealed type it extends or implements in this unit permits, and that is not final or sealed.
    bool NonSealed(const SWriting& w) const;
    void CollectFields(SWriting& w) const;
    void LeaveOut(SWriting& w, const std::string& member) const;
    void Tell(const std::string& where, const std::string& reason) const;
    static std::string MethodText(const SWriting& w, const SMethodShape& shape);
    std::string Annotations(const SWriting& w, const SAnnotations& annotations, const std::string& separator,
                            const std::string& where) const;
    void KeepRenamed(const CSourceNames& names);
    long LowestAnonymous(std::string_view owner, std::size_t from) const;
    void AppendMethod(SWriting& w, std::size_t member, SSourceUnit& unit);
    void WriteClass(std::string& out, SWriting& w, SSourceUnit& unit);
    bool ReadShape(const SWriting& w, std::size_t member, SMethodShape& shape);
    bool DecompileBody(SWriting& w, const SMethodShape& shape, const CCodeAttribute& code, SMethodBody& decompiled,
                       std::string& body, std::string& reason);
    bool TakeEnumConstants(SWriting& w, SMethodBody& decompiled) const;
    std::string FallbackBody(const SWriting& w, const SMethodShape& shape, const CCodeAttribute& code,
                             const std::string& reason, SSourceUnit& unit) const;
    void AppendInterfaceInitializer(SWriting& w, const SMethodShape& shape, bool ok, SMethodBody& decompiled,
                                    bool fellBack, std::string body, std::string reason, SSourceUnit& unit) const;
    void AppendMethodDeclaration(SWriting& w, const SMethodShape& shape, bool hasCode, bool ok,
                                 const SMethodBody& decompiled, const std::string& body) const;
    void AppendMemberClasses(std::string& out, const SWriting& w, SSourceUnit& unit);
    void RemoveConstantAssignments(const SWriting& w, std::vector<SStatement>& statements) const;

    // A nest's synthetic accessor, as what it does; null when it is not one that can be.
    const SAccessor* Accessor(std::string_view owner, std::string_view name, std::string_view descriptor);
    const SEnumSwitchMap* EnumSwitchMap(std::string_view owner, std::string_view field);

    // Anonymous classes, written where the code makes them.
    std::unique_ptr<SLocalWriting> PrepareNested(const SWriting& parent, std::string_view name, bool anonymous);
    const SLocalClass* LocalClass(const SWriting& parent, std::string_view name, std::string_view constructor,
                                  const std::string& site);
    bool ReadAnonymousConstructor(SWriting& w, std::string_view constructor, SLocalWriting& local) const;
    bool ReadSuperCall(const SWriting& w, const std::vector<SInstruction>& insns, std::size_t i,
                       SLocalClass& shape) const;
    bool AnonymousSuper(const SWriting& w, SLocalClass& shape) const;
    bool DecompileInitializer(SWriting& w, SLocalWriting& local) const;
    // Local classes, declared at the top of the method that declares them.
    const SLocalWriting* LocalDeclaration(const SWriting& parent, std::string_view name);
    bool ReadLocalConstructors(SWriting& w, SLocalWriting& local) const;
    bool LocalDeclarations(SWriting& w, const SMethodShape& shape, const SMethodBody& body, std::string& out,
                           std::string& reason);
    std::string WriteLocalClass(const SWriting& parent, const SExpression& creation,
                                const std::vector<std::string>& captured, int indent);

    const CJavaClass& m_class;
    NestedLookup m_lookup;
    std::set<std::string, std::less<>> m_placed;  // each class is written once in its unit, however often it is named
    // Anonymous classes by name, each claimed by the one place that makes it; null for one that cannot be written.
    std::map<std::string, std::unique_ptr<SLocalWriting>, std::less<>> m_locals;
    SSourceUnit* m_unit = nullptr;
    std::map<const CJavaClass*, std::string> m_enclosing;  // the method that declares a local class
    struct SAccessorClass;
    std::map<std::string, std::unique_ptr<SAccessorClass>, std::less<>> m_accessorClasses;
    std::map<std::string, std::unique_ptr<SAccessor>, std::less<>> m_accessors;  // null: no accessor to resolve
    std::map<std::string, std::unique_ptr<SEnumSwitchMap>, std::less<>> m_switchMaps;  // null: not javac's table
    SDecompileLimits m_limits;
    std::map<std::string, std::string, std::less<>> m_renamed;
    std::vector<std::string> m_anonymousWritten;  // slashed names, in the order their bodies are written  // classes named under a safe name, as stored
};
