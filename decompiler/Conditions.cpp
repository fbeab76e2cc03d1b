/*
 * Builds and rewrites the boolean and ?: expressions that conditional jumps turn into.
 * CompareThree folds a three-way compare and the jump's operator into one relation. Negate and
 * Ternary work together: Negate pushes a negation down into operands and arms, while Ternary drops
 * a leading '!' by swapping its arms. Nodes passed in are not edited; results are new nodes or
 * operands of the old ones.
 */
#include "Conditions.h"

#include <cstring>
#include <string_view>

namespace {

// Null for any other operator makes Negate wrap the whole expression in '!' instead.
const char* Flipped(std::string_view op)
{
    if (op == "==") return "!=";
    if (op == "!=") return "==";
    if (op == "<") return ">=";
    if (op == ">=") return "<";
    if (op == ">") return "<=";
    if (op == "<=") return ">";
    return nullptr;
}

ExpressionPtr Not(const ExpressionPtr& e)
{
    auto n = MakeExpression(EExpression::unary, "Z", {e});
    n->text = "!";
    return n;
}

bool IsFloating(const ExpressionPtr& e)
{
    return e->type == "F" || e->type == "D";
}

}  // namespace

ExpressionPtr Comparison(const char* op, ExpressionPtr a, ExpressionPtr b)
{
    auto e = MakeExpression(EExpression::binary, "Z", {std::move(a), std::move(b)});
    e->text = op;
    return e;
}

ExpressionPtr Logical(const char* op, ExpressionPtr a, ExpressionPtr b)
{
    return Comparison(op, std::move(a), std::move(b));
}

// Gives null when the operand types do not fit the compare: long for lcmp, float for fcmpl and
// fcmpg, double otherwise. Callers must check for it.
ExpressionPtr CompareThree(const ExpressionPtr& compare, const char* op)
{
    const std::string_view kind = compare->text;
    const ExpressionPtr& a = compare->args[0];
    const ExpressionPtr& b = compare->args[1];
    const std::string_view o = op;
    if (kind == "lcmp") {
        if (a->type != "J" || b->type != "J")
            return nullptr;
        return Comparison(op, a, b);
    }
    const bool isFloat = kind == "fcmpl" || kind == "fcmpg";
    const char* type = isFloat ? "F" : "D";
    if (a->type != type || b->type != type)
        return nullptr;
    // NaN makes the compare yield 1 or -1, not 0, so == is false and != is true, just as in Java
    // source.
    if (o == "==" || o == "!=")
        return Comparison(op, a, b);
    const bool nanIsGreater = kind == "fcmpg" || kind == "dcmpg";
    // Where NaN lands decides whether the jump is the comparison or the negation of its opposite.
    if (nanIsGreater) {
        // With fcmpg, NaN yields 1, so a jump on > is taken. Plain a > b would be false there,
        // while !(a <= b) is true.
        if (o == "<" || o == "<=")
            return Comparison(op, a, b);
        return Not(Comparison(o == ">" ? "<=" : "<", a, b));
    }
    // The mirror case: NaN yields -1, so a jump on < is taken and becomes !(a >= b).
    if (o == ">" || o == ">=")
        return Comparison(op, a, b);
    return Not(Comparison(o == "<" ? ">=" : ">", a, b));
}

ExpressionPtr Negate(const ExpressionPtr& e)
{
    if (e->kind == EExpression::unary && e->text == "!")
        return e->args[0];
    if (e->kind == EExpression::ternary && e->args[1]->type == "Z" && e->args[2]->type == "Z")
        return Ternary(e->args[0], Negate(e->args[1]), Negate(e->args[2]));
    if (e->kind == EExpression::binary && e->type == "Z") {
        // De Morgan: for ints, a < b && c becomes a >= b || !c.
        if (e->text == "&&" || e->text == "||")
            return Logical(e->text == "&&" ? "||" : "&&", Negate(e->args[0]), Negate(e->args[1]));
        const char* flipped = Flipped(e->text);
        // With a NaN operand both a < b and a >= b are false, so flipping an ordering would change
        // the result. == and != stay exact opposites.
        if (flipped && (!IsFloating(e->args[0]) || e->text == "==" || e->text == "!="))
            return Comparison(flipped, e->args[0], e->args[1]);
    }
    return Not(e);
}

ExpressionPtr TestOfChoice(const ExpressionPtr& e)
{
    if (e->kind != EExpression::ternary)
        return nullptr;
    const ExpressionPtr& a = e->args[1];
    const ExpressionPtr& b = e->args[2];
    // A literal that carries text does not match, whatever its value.
    auto isLiteral = [](const ExpressionPtr& x, std::int64_t v) {
        return x->kind == EExpression::literal && x->text.empty() && x->value == v;
    };
    if (isLiteral(a, 1) && isLiteral(b, 0))
        return e->args[0];
    if (isLiteral(a, 0) && isLiteral(b, 1))
        return Negate(e->args[0]);
    return nullptr;
}

bool IsBoxType(const std::string& type)
{
    static const char* const kBoxes[] = {"Ljava/lang/Boolean;", "Ljava/lang/Byte;",    "Ljava/lang/Character;",
                                         "Ljava/lang/Short;",   "Ljava/lang/Integer;", "Ljava/lang/Long;",
                                         "Ljava/lang/Float;",   "Ljava/lang/Double;"};
    for (const char* box : kBoxes)
        if (type == box)
            return true;
    return false;
}

bool IsFlexibleIntValue(const ExpressionPtr& e)
{
    if (e->kind == EExpression::literal && !e->type.empty() && IsIntCategory(e->type[0]) && e->text.empty())
        return true;
    if (e->kind == EExpression::switchValue)
        return e->value != 0;
    return e->kind == EExpression::ternary && IsFlexibleIntValue(e->args[1]) && IsFlexibleIntValue(e->args[2]);
}

ExpressionPtr Ternary(ExpressionPtr c, ExpressionPtr a, ExpressionPtr b)
{
    // !c ? a : b becomes c ? b : a, and the recursion strips further negations.
    if (c->kind == EExpression::unary && c->text == "!")
        return Ternary(c->args[0], std::move(b), std::move(a));
    // Must run before the next line moves a and b away.
    std::string type = ChoiceType(a->type, IsFlexibleIntValue(a), b->type, IsFlexibleIntValue(b));
    return MakeExpression(EExpression::ternary, type, {std::move(c), std::move(a), std::move(b)});
}

// The order of the tests matters: N yields before the box test, so N with Ljava/lang/Integer;
// stays Integer rather than becoming Object.
std::string ChoiceType(const std::string& a, bool fa, const std::string& b, bool fb)
{
    if (a == b)
        return a;
    if (a == "N")
        return b;
    if (b == "N")
        return a;
    if (IsReferenceType(a) && IsReferenceType(b) && (IsBoxType(a) || IsBoxType(b)))
        return "Ljava/lang/Object;";  // written with its boxes cast to Object, or Java would unbox them
    // A literal 1 beside a byte takes type B; if both sides are flexible, neither adapts to the
    // other.
    if (fa && !fb && IsIntCategory(b[0]))
        return b;
    if (fb && !fa && IsIntCategory(a[0]))
        return a;
    if (IsIntCategory(a[0]) && IsIntCategory(b[0]))
        return "I";
    if (IsReferenceType(a) && IsReferenceType(b))
        return "Ljava/lang/Object;";  // two classes meet in one the code does not name: Object holds either
    return a;
}
