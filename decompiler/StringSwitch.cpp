/*
 * Rebuilds a switch on a String from the four statements javac makes of it: t = s; k = -1; a
 * switch on t.hashCode() whose equals tests set k; and a switch on k. Fold tries each position of
 * a list and then goes into the nested lists. FoldAt checks the whole shape before it changes
 * anything, so a mismatch leaves the statements as they were. The use counts are taken over all,
 * which must therefore contain the list being folded and every other place the two variables may
 * stand.
 */
#include "StringSwitch.h"

#include "MethodDecompiler.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace {

constexpr const char* kString = "Ljava/lang/String;";

bool IsLocal(const ExpressionPtr& e, int variable)
{
    return e && e->kind == EExpression::local && e->variable == variable;
}

// How often variable stands in the statements (stored, read or declared), switch expressions included.
int Uses(const std::vector<SStatement>& statements, int variable);

// A null expression counts as no use, so the statement overload can pass its optional parts
// without testing them.
int Uses(const ExpressionPtr& e, int variable)
{
    if (!e)
        return 0;
    int uses = IsLocal(e, variable) ? 1 : 0;
    for (const ExpressionPtr& a : e->args)
        uses += Uses(a, variable);
    if (e->statements)
        uses += Uses(*e->statements, variable);
    return uses;
}

int Uses(const SStatement& s, int variable)
{
    // A declaration and a catch name their variable in a field rather than in an expression, so
    // each adds its own use.
    int uses = (s.kind == EStatement::declare && s.variable == variable ? 1 : 0) + Uses(s.expr, variable) +
               Uses(s.body, variable) + Uses(s.elseBody, variable) + Uses(s.resources, variable) +
               Uses(s.finallyBody, variable);
    for (const ExpressionPtr& u : s.update)
        uses += Uses(u, variable);
    for (const SSwitchCase& c : s.cases)
        uses += Uses(c.body, variable);
    for (const SCatch& c : s.catches)
        uses += (c.variable == variable ? 1 : 0) + Uses(c.body, variable);
    return uses;
}

int Uses(const std::vector<SStatement>& statements, int variable)
{
    int uses = 0;
    for (const SStatement& s : statements)
        uses += Uses(s, variable);
    return uses;
}

// variable = value, as an assignment or a declaration.
bool Stores(const SStatement& s, int variable, ExpressionPtr& value)
{
    // A declaration without a value stores nothing and does not match.
    if (s.kind == EStatement::declare && s.variable == variable && s.expr) {
        value = s.expr;
        return true;
    }
    if (s.kind == EStatement::expression && s.expr && s.expr->kind == EExpression::assign &&
        IsLocal(s.expr->args[0], variable)) {
        value = s.expr->args[1];
        return true;
    }
    return false;
}

bool StoresNumber(const SStatement& s, int variable, std::int64_t& number)
{
    ExpressionPtr value;
    // Accepts a plain int literal; one that carries text is written in some other form, and its
    // value is not relied on.
    if (!Stores(s, variable, value) || value->kind != EExpression::literal || !value->text.empty() ||
        value->type != "I")
        return false;
    number = value->value;
    return true;
}

bool IsBreak(const SStatement& s)
{
    // A labelled break may leave some outer statement, so it cannot stand for the end of a case.
    return s.kind == EStatement::breakLoop && s.label.empty();
}

// String.hashCode of a String literal as the decompiler writes it (its UTF-16 units printable
// ASCII, the escapes \b \t \n \f \r \\ \" and \uXXXX); false for any other text.
bool LiteralHash(const std::string& quoted, std::int64_t& hash)
{
    // The size test comes first because a lone quote is both the front and the back of its text.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return false;
    const std::size_t end = quoted.size() - 1;
    // Unsigned, so that the sum wraps as Java's int does; signed overflow is undefined in C++.
    std::uint32_t h = 0;
    for (std::size_t i = 1; i < end;) {
        std::uint32_t unit = static_cast<unsigned char>(quoted[i]);
        if (unit == '\\') {
            // end is the closing quote, so a backslash just before it has nothing to escape.
            if (i + 1 >= end)
                return false;
            const char escaped = quoted[i + 1];
            i += 2;
            switch (escaped) {
            case 'b': unit = '\b'; break;
            case 't': unit = '\t'; break;
            case 'n': unit = '\n'; break;
            case 'f': unit = '\f'; break;
            case 'r': unit = '\r'; break;
            case '\\': unit = '\\'; break;
            case '"': unit = '"'; break;
            case 'u':
                if (i + 4 > end)
                    return false;
                unit = 0;
                for (std::size_t d = 0; d < 4; ++d) {
                    const char c = quoted[i + d];
                    // Only lower-case hex digits are taken; an upper-case one makes the text fail.
                    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                    if (digit < 0)
                        return false;
                    unit = unit * 16 + static_cast<std::uint32_t>(digit);
                }
                i += 4;
                break;
            default:
                return false;
            }
        } else if (unit < 0x20 || unit >= 0x7F || unit == '"') {
            // A raw byte outside printable ASCII is not a UTF-16 unit, so hashing it would give a
            // number Java does not compute.
            return false;
        } else {
            ++i;
        }
        // For "ab" this gives 97, then 97 * 31 + 98 = 3105.
        h = h * 31 + unit;
    }
    // Back to signed, since Java hashes may be negative and the case keys they are compared with
    // are signed.
    hash = static_cast<std::int32_t>(h);
    return true;
}

// t.equals("label"), or !t.equals("label") when negated.
bool TestsLabel(const ExpressionPtr& cond, int temporary, bool negated, std::string& label)
{
    ExpressionPtr call = cond;
    if (negated) {
        if (!cond || cond->kind != EExpression::unary || cond->text != "!")
            return false;
        call = cond->args[0];
    }
    // args[0] is the receiver and args[1] the argument, so the test has to be called on the
    // temporary itself.
    if (!call || call->kind != EExpression::invoke || call->owner != "java/lang/String" || call->name != "equals" ||
        call->descriptor != "(Ljava/lang/Object;)Z" || call->args.size() != 2 || !IsLocal(call->args[0], temporary))
        return false;
    const ExpressionPtr& literal = call->args[1];
    if (literal->kind != EExpression::literal || literal->type != kString || literal->text.empty())
        return false;
    // Keeps the quotes and escapes, since the text later becomes a case constant exactly as
    // written.
    label = literal->text;
    return true;
}

// One tested String, as its quoted literal, and the number its test stores into k.
struct SLabel {
    std::string text;
    std::int64_t number = 0;
};

// One case of the first switch: its labels each tested by if (t.equals("a")) { k = N; break; },
// the last perhaps by if (!t.equals("b")) break; k = N; break; or, in the last case, without the break.
bool CaseLabels(const std::vector<SStatement>& body, int temporary, int index, bool lastCase,
                std::vector<SLabel>& labels)
{
    for (std::size_t i = 0; i < body.size(); ++i) {
        const SStatement& s = body[i];
        const bool atEnd = i + 1 == body.size();
        SLabel label;
        // The break may be missing only on the last test of the last case, where control leaves
        // the switch anyway; elsewhere it would run on into another test or case.
        if (s.kind == EStatement::ifElse && s.elseBody.empty() && TestsLabel(s.expr, temporary, false, label.text) &&
            !s.body.empty() && StoresNumber(s.body[0], index, label.number) &&
            ((s.body.size() == 2 && IsBreak(s.body[1])) || (s.body.size() == 1 && atEnd && lastCase))) {
            labels.push_back(label);
            continue;
        }
        // The negated test takes in the store after it and, if present, a final break, so it must
        // reach the end of the body: with the test at i, the size is i + 3 with the break or i + 2
        // without.
        if (s.kind == EStatement::ifElse && s.elseBody.empty() && TestsLabel(s.expr, temporary, true, label.text) &&
            s.body.size() == 1 && IsBreak(s.body[0]) && i + 1 < body.size() &&
            StoresNumber(body[i + 1], index, label.number) &&
            ((i + 3 == body.size() && IsBreak(body[i + 2])) || (i + 2 == body.size() && lastCase))) {
            labels.push_back(label);
            return true;
        }
        // Besides the tests, just a closing break after at least one label may stand here; any
        // other statement would be lost by the fold.
        if (!(IsBreak(s) && atEnd && !labels.empty()))
            return false;
    }
    return !labels.empty();
}

// The switch on k that follows: a statement, or a switch expression that return, a store into a
// local or a declaration takes as its whole value (so that nothing is evaluated before it).
SStatement* SecondSwitch(SStatement& s, int index, ExpressionPtr*& expressionKey)
{
    expressionKey = nullptr;
    if (s.kind == EStatement::switchInt)
        return IsLocal(s.expr, index) ? &s : nullptr;
    ExpressionPtr* value = nullptr;
    if ((s.kind == EStatement::returnValue || s.kind == EStatement::declare) && s.expr)
        value = &s.expr;
    else if (s.kind == EStatement::expression && s.expr && s.expr->kind == EExpression::assign &&
             s.expr->args[0]->kind == EExpression::local)
        value = &s.expr->args[1];
    // A switch expression holds its key twice, as args[0] and as the expr of its single inner
    // switch, and both must be k.
    if (!value || (*value)->kind != EExpression::switchValue || !(*value)->statements ||
        (*value)->statements->size() != 1 || !IsLocal((*value)->args[0], index))
        return nullptr;
    SStatement& inner = (*value)->statements->front();
    if (inner.kind != EStatement::switchInt || !IsLocal(inner.expr, index))
        return nullptr;
    // Points into the tree, so that the caller can replace the outer key in place along with the
    // inner one.
    expressionKey = &(*value)->args[0];
    return &inner;
}

// statements[at..at+3] folded into one switch on the String, when they are javac's.
bool FoldAt(std::vector<SStatement>& statements, std::size_t at, const std::vector<SStatement>& all,
            std::vector<SVariable>& variables)
{
    // Starts from the third statement, as its hashCode call names the temporary; the two before it
    // are then matched against that. The caller guarantees that at + 3 is a valid position.
    SStatement& first = statements[at + 2];
    if (first.kind != EStatement::switchInt || !first.label.empty() || !first.expr ||
        first.expr->kind != EExpression::invoke || first.expr->owner != "java/lang/String" ||
        first.expr->name != "hashCode" || first.expr->descriptor != "()I" || first.expr->args.size() != 1 ||
        first.expr->args[0]->kind != EExpression::local)
        return false;
    const int temporary = first.expr->args[0]->variable;
    ExpressionPtr value;
    ExpressionPtr minusOne;
    int index = -1;
    const SStatement& init = statements[at + 1];
    if (init.kind == EStatement::declare)
        index = init.variable;
    else if (init.kind == EStatement::expression && init.expr && init.expr->kind == EExpression::assign &&
             init.expr->args[0]->kind == EExpression::local)
        index = init.expr->args[0]->variable;
    std::int64_t start = 0;
    // -1 is the number that means no match, so any other start value could select a case by
    // itself.
    if (index < 0 || index == temporary || !StoresNumber(init, index, start) || start != -1 ||
        !Stores(statements[at], temporary, value) || value->type != kString)
        return false;

    std::map<std::int64_t, std::vector<std::string>> labelsOf;
    int tests = 0;
    for (std::size_t c = 0; c < first.cases.size(); ++c) {
        const SSwitchCase& hashCase = first.cases[c];
        std::vector<SLabel> labels;
        if (hashCase.isDefault || hashCase.keys.size() != 1 || !hashCase.constants.empty() ||
            !CaseLabels(hashCase.body, temporary, index, c + 1 == first.cases.size(), labels))
            return false;
        for (const SLabel& label : labels) {
            std::int64_t hash = 0;
            // A label under a key that is not its hash would never be reached, yet would match
            // once folded. One key may have several labels: "Aa" and "BB" both hash to 2112.
            if (!LiteralHash(label.text, hash) || hash != hashCase.keys[0])
                return false;
            // Java allows a String constant once per switch, so a label tested twice cannot be
            // folded.
            for (const auto& [number, texts] : labelsOf)
                for (const std::string& text : texts)
                    if (text == label.text)
                        return false;
            labelsOf[label.number].push_back(label.text);
            ++tests;
        }
    }

    ExpressionPtr* expressionKey = nullptr;
    SStatement* second = SecondSwitch(statements[at + 3], index, expressionKey);
    if (!second)
        return false;
    // The temporaries stand nowhere else: t stored, its hash and each test; k stored, each number, the key.
    const int keys = expressionKey ? 2 : 1;
    // With three labels t must stand 5 times (store, hashCode, three tests) and k 5 times (start,
    // three stores, key), or 6 in a switch expression. One use more would read a variable whose
    // stores are about to be erased.
    if (Uses(all, temporary) != 2 + tests || Uses(all, index) != 1 + tests + keys ||
        Uses(statements[at + 3], temporary) != 0 || Uses(statements[at + 3], index) != keys)
        return false;
    // A number no label stores leads nowhere but where no match does: javac numbers the default too.
    for (const SSwitchCase& c : second->cases) {
        if (!c.constants.empty())
            return false;
        for (std::int64_t key : c.keys)
            if (!labelsOf.count(key) && !c.isDefault)
                return false;
    }
    // Nothing has been changed up to here. If "a" stores 0 and "b" stores 1, a case with keys 0
    // and 1 gets the constants "a" and "b"; a default's key without labels is removed, while the
    // default itself stays.
    for (SSwitchCase& c : second->cases) {
        for (std::int64_t key : c.keys)
            if (labelsOf.count(key))
                c.constants.insert(c.constants.end(), labelsOf[key].begin(), labelsOf[key].end());
        c.keys.erase(std::remove_if(c.keys.begin(), c.keys.end(), [&](std::int64_t key) { return !labelsOf.count(key); }),
                     c.keys.end());
    }
    // The String is now evaluated at the switch itself. A null still throws there, as calling
    // hashCode on it did.
    second->expr = value;
    if (expressionKey)
        *expressionKey = value;
    variables[static_cast<std::size_t>(temporary)].unused = true;
    variables[static_cast<std::size_t>(index)].unused = true;
    // Done last because erasing moves the fourth statement down to at, after which second may no
    // longer point to it.
    statements.erase(statements.begin() + static_cast<std::ptrdiff_t>(at),
                     statements.begin() + static_cast<std::ptrdiff_t>(at) + 3);
    return true;
}

}  // namespace

void CStringSwitch::Fold(std::vector<SStatement>& statements, const std::vector<SStatement>& all,
                         std::vector<SVariable>& variables)
{
    // Written as i + 3 < size because size - 3 would wrap round on a short list; the size is read
    // again each time, as a fold removes three statements.
    for (std::size_t i = 0; i + 3 < statements.size(); ++i)
        FoldAt(statements, i, all, variables);
    // Nested lists come after the loop above, when this list's statements have their final places.
    // all is passed on unchanged, so that a use outside the nested list still prevents a fold.
    for (SStatement& s : statements) {
        auto inExpressions = [&](std::vector<SStatement>& inner) { Fold(inner, all, variables); };
        EverySwitchExpression(s.expr, inExpressions);
        Fold(s.body, all, variables);
        Fold(s.elseBody, all, variables);
        for (SSwitchCase& c : s.cases)
            Fold(c.body, all, variables);
        for (SCatch& c : s.catches)
            Fold(c.body, all, variables);
        Fold(s.finallyBody, all, variables);
    }
}
