#pragma once

#include "Expression.h"

#include <string>

// Boolean expressions as the conditional jumps build them. A comparison of
// floating values keeps what NaN does: its negation is written with '!'.

// a op b, of type boolean; op one of == != < >= > <=, && and ||.
ExpressionPtr Comparison(const char* op, ExpressionPtr a, ExpressionPtr b);
ExpressionPtr Logical(const char* op, ExpressionPtr a, ExpressionPtr b);
// The condition a jump with op (== != < >= > <=) on lcmp, fcmpl, fcmpg, dcmpl or dcmpg tests.
ExpressionPtr CompareThree(const ExpressionPtr& compare, const char* op);
ExpressionPtr Negate(const ExpressionPtr& e);
// c ? a : b, typed as Java types it.
ExpressionPtr Ternary(ExpressionPtr c, ExpressionPtr a, ExpressionPtr b);
// The type of a choice between values of types a and b (fa, fb: an int of no type of its own).
std::string ChoiceType(const std::string& a, bool fa, const std::string& b, bool fb);
// The condition c when e is c ? 1 : 0 (!c for c ? 0 : 1), else null: what a test of e against 0 asks.
ExpressionPtr TestOfChoice(const ExpressionPtr& e);
// True for the class of a boxed primitive (java/lang/Integer...): a ?: of two different ones is
// numeric in Java, unboxed and promoted, unless they are cast to Object.
bool IsBoxType(const std::string& type);
// True for an int value that has no type of its own (a literal, or a choice of literals).
bool IsFlexibleIntValue(const ExpressionPtr& e);
