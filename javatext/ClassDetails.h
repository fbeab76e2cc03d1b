#pragma once

#include "ClassAttributes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;

// Everything a class declares, put into words once for every way of showing it
// (the --details block, JSON, the window's Details pane). Texts stay as stored
// (modified UTF-8); whoever writes them out escapes them for their medium.
class CClassDetails
{
public:
    struct SMember {
        SMember() {}  // not filled with zeros first: there is one for each member
        std::string_view declaration;          // as javap -p writes it; held by the class's details
        std::vector<std::string> annotations;  // Java source form, visible ones first
        std::vector<std::vector<std::string>> parameterAnnotations;  // by parameter, as the attributes list them
        bool hasConstantValue = false;
        std::string constantValue;             // as javap -constants writes it after " = "
        bool hasDefault = false;
        std::string defaultValue;              // an annotation element's default, in Java source form
        std::string_view generated;            // "bridge", "synthetic" or empty
    };

    // What all texts together may hold: a class can name one long text from
    // thousands of places, so past this the texts are "…" and a problem says so.
    static constexpr std::size_t kBaseBudget = std::size_t{16} << 20;
    static constexpr std::size_t kBudgetPerImageByte = 4;

    // record must have been parsed; it must outlive this.
    explicit CClassDetails(const CJavaClass& javaClass);
    // The members' declarations refer to texts this object holds.
    CClassDetails(const CClassDetails&) = delete;
    CClassDetails& operator=(const CClassDetails&) = delete;

    const CClassAttributes& Attributes() const { return m_attributes; }
    // What the declarations read that is damaged, as every way of showing them tells it:
    // the malformed attributes, then what the declarations could not read.
    std::vector<SProblem> DamagedParts() const;

    std::string m_declaration;
    std::string_view m_kind;  // class, interface, enum, record, annotation, module
    std::string m_javaRelease;
    std::vector<std::string> m_annotations;
    std::vector<SMember> m_members;  // as CJavaClass::m_members
    // One line each, for the sections that list them.
    std::vector<std::string> m_recordComponents;     // "java.util.List<T> sizes"
    std::vector<std::vector<std::string>> m_recordComponentAnnotations;  // as m_recordComponents
    std::vector<std::string> m_permittedSubclasses;  // dotted
    std::string m_nestHost;                          // dotted; empty when there is none
    std::vector<std::string> m_nestMembers;
    std::string m_enclosingMethod;                   // "pkg.Outer.run(int)", or the class alone
    std::vector<std::string> m_innerClasses;         // "public static pkg.Outer$Inner in pkg.Outer as Inner"
    std::vector<std::string> m_moduleDirectives;     // javap's text, a directive on one line
    // Every stop and every malformed attribute or signature, by offset.
    std::vector<SProblem> m_problems;
    // Of those, what the declarations found damaged, in the order written: the signatures
    // that did not parse (the descriptor stands for them) and the malformed type annotations.
    std::vector<SProblem> m_declarationProblems;

private:
    // The members' declarations, one after another in pieces that never move: a few
    // pieces for the class instead of a text for each member.
    std::vector<std::unique_ptr<char[]>> m_declarationPieces;
    CClassAttributes m_attributes;
};
