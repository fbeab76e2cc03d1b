#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct SClassAttributes;

// Class names as Java source writes them: dotted, fully qualified, and a nested
// class as Outer.Inner (the InnerClasses attributes of the unit's classes say
// which '$' separates an inner name). Every name is qualified, so a unit needs
// no imports and no simple name can be taken for another. A part of a name that
// is no Java identifier (kotlin.native, Scala's package) is written under its
// safe name, as the unit of that class is written, and remembered.
class CSourceNames
{
public:
    // Learns the nested classes an InnerClasses attribute names.
    void Learn(const SClassAttributes& attributes);

    // A slashed class name (java/util/Map$Entry) as source: java.util.Map.Entry.
    std::string ClassName(std::string_view slashed) const;
    // A field descriptor as a source type: int[], java.lang.String.
    std::string TypeName(std::string_view descriptor) const;
    // The simple name a nested class is declared with, when one is known.
    bool SimpleName(std::string_view slashed, std::string& out) const;
    // A member class declared without static: its instances belong to an outer instance.
    bool IsInnerInstanceClass(std::string_view slashed) const;
    // The outer class of a member class; empty when there is none.
    std::string OuterOf(std::string_view slashed) const;
    // An anonymous or local class, which no source outside its method can name.
    bool IsUnnameable(std::string_view slashed) const;
    // A local class: declared in a method, named there by its simple name.
    bool IsLocal(std::string_view slashed) const;

    // A name for a local of a type (a descriptor) that the class file does not name: i, flag,
    // string, list, ints; a second one takes a number (list2) when the locals are named.
    static std::string LocalName(std::string_view descriptor);
    // True for a name javac takes as an identifier (not a keyword or literal).
    static bool IsIdentifier(std::string_view name);
    // A name from the class file in UTF-8.
    static std::string Text(std::string_view stored);
    // One part of a class or package name (as stored) as source may write it: itself when it is
    // an identifier; otherwise every character but ASCII letters, digits, '_' and '$' becomes '_',
    // and a '_' goes first when that is still no identifier (a keyword, a leading digit).
    static std::string SafeName(std::string_view stored);
    // A name from the class file shown in a message or comment: control characters escaped.
    static std::string Shown(std::string_view stored);

    // The classes named so far under a safe name (dotted, as messages show them), each with the name written.
    const std::map<std::string, std::string, std::less<>>& Renamed() const { return m_renamed; }

private:
    struct SNested {
        std::string outer;
        std::string simple;
        std::uint16_t flags = 0;
    };
    std::map<std::string, SNested, std::less<>> m_nested;
    std::map<std::string, bool, std::less<>> m_unnameable;
    std::map<std::string, std::string, std::less<>> m_local;  // simple names, as stored
    mutable std::map<std::string, std::string, std::less<>> m_renamed;
};
