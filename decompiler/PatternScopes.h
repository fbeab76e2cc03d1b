#pragma once

#include "Statement.h"

#include <set>
#include <vector>

// Where the source may use a pattern's binding: Java scopes a binding by flow, to where its
// instanceof is known to have matched (the rest of an && after it, the body of an if or loop
// it guards, the statements after an if whose other way cannot go on, ...). javac rejects a
// binding used anywhere else, so statements whose bindings go beyond that are not written so.
class CPatternScopes
{
public:
    // bindings: per variable, whether a pattern declares it.
    explicit CPatternScopes(std::vector<bool> bindings);

    // True when each binding is declared once and used only where it is matched.
    bool Check(const std::vector<SStatement>& statements);

private:
    using Scope = std::set<int>;
    struct SIntroduced {
        Scope whenTrue;
        Scope whenFalse;
    };
    bool Expression(const ExpressionPtr& e, const Scope& scope, SIntroduced& out);
    bool Condition(const ExpressionPtr& e, const Scope& scope, SIntroduced& out);
    // The statements of one block; scope grows with what each introduces for those after it.
    bool Statements(const std::vector<SStatement>& statements, Scope scope);
    bool Statement(const SStatement& s, Scope& scope);
    bool IsBinding(int variable) const;

    std::vector<bool> m_bindings;
    std::vector<int> m_declared;
};

// Whether a statement can complete normally as Java decides it (false only where that is certain).
bool CanCompleteNormally(const SStatement& s);
bool CanCompleteNormally(const std::vector<SStatement>& statements);
