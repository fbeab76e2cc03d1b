#pragma once

#include "AttributeIndex.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;

// Texts refer into the record's image, as stored (modified UTF-8, class names
// with slashes). An index that names the wrong kind of entry makes the
// attribute malformed, so a text that is present is always the right kind.

// Something malformed in an attribute: where, and why, in words.
struct SProblem {
    std::size_t offset = 0;
    std::string reason;
};

// Names what a problem is about ("method 3", "the class"), as cheaply as a
// pointer until a problem puts it into words.
struct SOwner {
    const char* what = "the class";
    long index = -1;
    std::string Text() const { return index < 0 ? what : std::string(what) + " " + std::to_string(index); }
};

// A loadable constant, as ConstantValue and annotation values name it.
struct SConstant {
    enum Kind : std::uint8_t { kindInteger, kindLong, kindFloat, kindDouble, kindString };
    Kind kind = kindInteger;
    std::uint64_t bits = 0;  // the integer, or the IEEE bits of a float or double
    std::string_view text;   // kindString
};

struct SElementValue;

// One element of an annotation: its name and its value.
struct SElement;

struct SAnnotation {
    std::string_view type;  // a field descriptor, Ljava/lang/Deprecated;
    std::vector<SElement> elements;
};

// One element_value. tag is the stored one: B C D F I J S Z s e c @ [.
struct SElementValue {
    char tag = 0;
    SConstant constant;                // B C D F I J S Z s
    std::string_view type;             // e: the enum's field descriptor; c: the class's return descriptor
    std::string_view name;             // e: the constant's name
    std::vector<SAnnotation> nested;   // @: exactly one
    std::vector<SElementValue> values; // [
};

struct SElement {
    std::string_view name;
    SElementValue value;
};

// Visible and invisible, in that order.
struct SAnnotations {
    std::vector<SAnnotation> visible;
    std::vector<SAnnotation> invisible;
    bool Empty() const { return visible.empty() && invisible.empty(); }
};

struct SParameter {
    std::string_view name;  // empty when MethodParameters gives none
    std::uint16_t flags = 0;
};

struct SInnerClass {
    std::string_view inner;  // empty for index 0
    std::string_view outer;
    std::string_view name;
    std::uint16_t flags = 0;
};

struct SEnclosingMethod {
    std::string_view className;
    std::string_view methodName;  // both empty when the class is not inside a method
    std::string_view methodDescriptor;
};

struct SRecordComponent {
    std::string_view name;
    std::string_view descriptor;
    std::string_view signature;
    SAnnotations annotations;
};

struct SModuleRequires {
    std::string_view name;
    std::uint16_t flags = 0;
    std::string_view version;
};

// exports and opens.
struct SModulePackage {
    std::string_view package;
    std::uint16_t flags = 0;
    std::vector<std::string_view> to;
};

struct SModuleProvides {
    std::string_view service;
    std::vector<std::string_view> with;
};

struct SModule {
    std::string_view name;
    std::uint16_t flags = 0;
    std::string_view version;
    std::vector<SModuleRequires> required;
    std::vector<SModulePackage> exports;
    std::vector<SModulePackage> opens;
    std::vector<std::string_view> uses;
    std::vector<SModuleProvides> provides;
};

// What the attributes of the class and of a member both declare.
struct SDeclaredAttributes {
    std::string_view signature;
    bool deprecated = false;
    bool synthetic = false;
    SAnnotations annotations;
};

// What the attributes of one field or method declare.
struct SMemberAttributes : SDeclaredAttributes {
    // One for each member: a constructor of its own leaves what an absent attribute would fill
    // unwritten, where value-initializing would first fill the whole with zeros.
    SMemberAttributes() {}
    std::vector<std::string_view> exceptions;  // class names; hasExceptions says whether the attribute is there
    bool hasExceptions = false;
    std::optional<SConstant> constantValue;
    std::vector<SParameter> parameters;
    bool hasParameters = false;
    std::optional<SElementValue> annotationDefault;
    std::vector<SAnnotations> parameterAnnotations;  // one per parameter the attribute lists
};

// What the class's attributes declare.
struct SClassAttributes : SDeclaredAttributes {
    std::string_view sourceFile;
    std::vector<SInnerClass> innerClasses;
    std::optional<SEnclosingMethod> enclosingMethod;
    std::string_view nestHost;
    std::vector<std::string_view> nestMembers;
    bool isRecord = false;
    std::vector<SRecordComponent> recordComponents;
    std::vector<std::string_view> permittedSubclasses;
    std::optional<SModule> module;
    std::vector<std::string_view> modulePackages;
    std::string_view moduleMainClass;
};

// The attributes that say what a class declares, read from a record Parse has
// decoded, where its walk located them; the record and its diagnostics stay as they are. Every
// read is bounded by its attribute; a malformed attribute is left out, recorded
// as a problem, and the others are still read.
class CClassAttributes
{
public:
    explicit CClassAttributes(const CJavaClass& javaClass);

    const SClassAttributes& Class() const { return m_class; }
    // member: index into CJavaClass::m_members; an empty set past them.
    const SMemberAttributes& Member(std::size_t member) const;
    const std::vector<SProblem>& Problems() const { return m_problems; }
    const CAttributeIndex& Index() const { return m_index; }

    // Element values (annotations and arrays) nested deeper than this are malformed: the
    // reader recurses once per level, which the image alone would bound only by its size.
    static constexpr int kMaxDepth = 64;

private:
    // Reads the first attribute of each kind this reader knows in table, through read(kind, reader).
    template <typename Read>
    void ReadTable(std::span<const std::uint8_t> image, std::span<const SAttribute> table, const SOwner& owner,
                   Read read);
    // True for the first attribute of its kind in a table (seen says whether one came
    // before, and is set); a later one is recorded as a problem.
    bool First(bool& seen, const SAttribute& attribute, const SOwner& owner);

    CAttributeIndex m_index;
    SClassAttributes m_class;
    std::vector<SMemberAttributes> m_members;
    std::vector<SProblem> m_problems;
};
