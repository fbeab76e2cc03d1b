/*
 * Assembles the text top down from the class attributes and the declaration writer: source file,
 * class line, module directives, then members in stored order.
 */
#include "JavapText.h"

#include "ClassAttributes.h"
#include "DeclarationWriter.h"
#include "JavaClass.h"

std::string JavapText(const CJavaClass& javaClass)
{
    const CClassAttributes attributes(javaClass);
    CDeclarationWriter writer(javaClass, attributes);
    std::string out;
    if (!attributes.Class().sourceFile.empty())
        out += "Compiled from \"" + std::string(attributes.Class().sourceFile) + "\"\n";
    out += writer.ClassDeclaration() + " {\n";
    for (std::string directive : writer.ModuleDirectives()) {
        // Indents the continuation lines of a directive; stepping by 5 passes the newline and the
        // four blanks just put in.
        for (std::size_t at = directive.find('\n'); at != std::string::npos; at = directive.find('\n', at + 5))
            directive.replace(at, 1, "\n    ");
        out += "  " + directive + "\n";
    }
    for (std::size_t i = 0; i < javaClass.m_members.size(); ++i)
        out += "  " + writer.MemberDeclaration(i) + ";\n";
    out += "}\n";
    return out;
}
