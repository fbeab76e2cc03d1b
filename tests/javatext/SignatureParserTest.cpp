/*
 * Runs generic signatures through CSignatureParser and checks the Java text it writes, or that it
 * refuses them with a reason. Parse picks the parser's entry point by the kind of the row and
 * flattens the result into one string. A failed parse comes back as an empty string, so an empty
 * expected text stands for a refusal. The table test also holds each parse to one second, which
 * matters for the huge and deeply nested rows. The last test pins an error position and two
 * messages, which the table leaves open.
 */
#include "SignatureParser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The same text can be good for one kind and bad for another: TT; parses as a field but fails as a
// method, having no parameter list.
enum class Kind { field, method, klass };

struct SCase {
    // Also ends the GoogleTest name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Kind kind;
    std::string signature;
    std::string expected;  // the written text; empty when it must not parse
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of SCase.
void PrintTo(const SCase& c, std::ostream* out)
{
    *out << c.name;
}

// What a parse writes, in one text: the method and class parts joined with " | ".
std::string Parse(const SCase& c, std::string* error)
{
    CSignatureParser parser(c.signature);
    std::string text;
    bool ok = false;
    switch (c.kind) {
    case Kind::field:
        ok = parser.ParseField(text);
        break;
    case Kind::method: {
        SMethodSignature method;
        ok = parser.ParseMethod(method);
        text = method.typeParameters + " | (" + method.parameters + ") | " + method.returnType + " | " + method.throws;
        break;
    }
    case Kind::klass: {
        SClassSignature klass;
        ok = parser.ParseClass(klass);
        // The mark brings superIsObject into the compared text, so a wrong flag fails the row even
        // when the superclass name is right.
        text = klass.typeParameters + " | " + klass.superclass + (klass.superIsObject ? " (Object)" : "") + " | " +
               klass.interfaces;
        break;
    }
    }
    *error = parser.Error();
    // Drops whatever was written before the parse failed, so a half-made text cannot be taken for
    // a result.
    return ok ? text : std::string();
}

// Must stay above kCases, which copies it: objects in one file are initialised in the order they
// are defined.
const std::string kManyArguments = [] {
    std::string s = "Ljava/util/List<";
    for (int i = 0; i < 65535; ++i)
        s += "TT;";
    return s + ">;";
}();

// Empty parts keep their separators: a method without type parameters starts with " | (" and one
// without throws ends with " | ".
const SCase kCases[] = {
    {"TypeVariable", Kind::field, "TT;", "T"},
    {"NestedWildcards", Kind::field, "Ljava/util/Map<+Ljava/lang/Number;-TK;>;",
     "java.util.Map<? extends java.lang.Number, ? super K>"},
    {"Unbounded", Kind::field, "Ljava/util/List<*>;", "java.util.List<?>"},
    {"ExtendsObjectIsKept", Kind::field, "Ljava/util/List<+Ljava/lang/Object;>;", "java.util.List<? extends java.lang.Object>"},
    {"NestedKeepsDollar", Kind::field, "Ljava/util/Map$Entry<TK;TV;>;", "java.util.Map$Entry<K, V>"},
    {"InnerOfParameterised", Kind::field, "Lcom/google/common/cache/LocalCache<TK;TV;>.HashIterator<TT;>;",
     "com.google.common.cache.LocalCache<K, V>.HashIterator<T>"},
    {"Arrays", Kind::field, "[[Ljava/util/List<[I>;", "java.util.List<int[]>[][]"},
    {"MethodTypeParameters", Kind::method, "<T:Ljava/lang/Object;R::Ljava/lang/Comparable<-TR;>;>(TT;[TR;)TR;",
     "<T, R extends java.lang.Comparable<? super R>> | (T, R[]) | R | "},
    {"ObjectClassBoundDroppedBeforeInterfaces", Kind::method,
     "<R:Ljava/lang/Object;:Ljava/lang/Comparable<TR;>;:Ljava/io/Serializable;>()V",
     "<R extends java.lang.Comparable<R> & java.io.Serializable> | () | void | "},
    {"ClassBoundKept", Kind::method, "<N:Ljava/lang/Number;:Ljava/lang/Runnable;>(TN;)V",
     "<N extends java.lang.Number & java.lang.Runnable> | (N) | void | "},
    {"Throws", Kind::method, "<X:Ljava/lang/Exception;>()V^TX;^Ljava/io/IOException;",
     "<X extends java.lang.Exception> | () | void | X, java.io.IOException"},
    {"BaseTypes", Kind::method, "(BCDFIJSZ)V", " | (byte, char, double, float, int, long, short, boolean) | void | "},
    {"ClassWithInterfaces", Kind::klass, "<E:Ljava/lang/Enum<TE;>;>Ljava/lang/Object;Ljava/lang/Comparable<TE;>;Ljava/io/Serializable;",
     "<E extends java.lang.Enum<E>> | java.lang.Object (Object) | java.lang.Comparable<E>, java.io.Serializable"},
    {"ClassSuperIsNotPlainObject", Kind::klass, "Ljava/util/AbstractList<TT;>;",
     " | java.util.AbstractList<T> | "},
    {"ManyTypeArguments", Kind::field, kManyArguments, ""},  // checked below for its length

    // Damaged: each falls back.
    {"Empty", Kind::field, "", ""},
    {"Unterminated", Kind::field, "Ljava/util/List<TT;", ""},
    {"UnterminatedName", Kind::field, "Ljava/lang/String", ""},
    {"EmptyArguments", Kind::field, "Ljava/util/List<>;", ""},
    {"EmptyTypeParameters", Kind::method, "<>()V", ""},
    {"TypeParameterWithoutBound", Kind::method, "<T>()V", ""},
    {"EmptyNamePart", Kind::field, "Ljava//String;", ""},
    {"BaseTypeAsField", Kind::field, "I", ""},
    {"VoidParameter", Kind::method, "(V)V", ""},
    {"TrailingText", Kind::method, "()Vx", ""},
    {"ThrowsBaseType", Kind::method, "()V^I", ""},
    {"NoParameters", Kind::method, "TT;", ""},
    {"ClassWithoutSuper", Kind::klass, "<T:Ljava/lang/Object;>", ""},
    {"ClassInterfaceNotAClass", Kind::klass, "Ljava/lang/Object;TT;", ""},
    {"DeepNesting", Kind::field, std::string(100000, '['), ""},
    {"DeepArguments", Kind::field, [] {
         // Nests through type arguments, where the row before nests through arrays. No list is
         // closed either, so the row accepts whichever error comes first.
         std::string s;
         for (int i = 0; i < 5000; ++i)
             s += "La<";
         return s;
     }(), ""},
};

class SignatureParserTest : public testing::TestWithParam<SCase>
{
};

TEST_P(SignatureParserTest, WritesAsJavapOrFails)
{
    const SCase& c = GetParam();
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    const std::string text = Parse(c, &error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    if (std::string(c.name) == "ManyTypeArguments") {
        // 16 characters of frame, 65535 times T and 65534 separators of two characters make
        // 196619. The return skips the checks below, which would take the row's empty expected
        // text for a refusal.
        EXPECT_EQ(text.size(), std::string("java.util.List<>").size() + 65535 + 2 * 65534);
        return;
    }
    EXPECT_EQ(text, c.expected);
    // Checks both ways: a good signature must leave no error, and a refused one must give a
    // reason.
    EXPECT_EQ(error.empty(), !c.expected.empty()) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, SignatureParserTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

TEST(SignatureParser, SaysWhereAndWhy)
{
    CSignatureParser parser("Ljava/util/List<TT;");
    std::string out;
    EXPECT_FALSE(parser.ParseField(out));
    // The input is 19 characters long, so the position is its end, one past the last character.
    EXPECT_EQ(parser.ErrorPos(), 19u);
    EXPECT_EQ(parser.Error(), "it ends inside the type arguments");

    const std::string brackets(1000, '[');
    CSignatureParser deep(brackets);
    EXPECT_FALSE(deep.ParseField(out));
    EXPECT_EQ(deep.Error(), "types nest more than 100 deep");
}

} // namespace
