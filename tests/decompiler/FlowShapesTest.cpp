// Conditionals, loops and switches, one small class per shape: each is compiled by javac 17
// (with and without -g), decompiled, compiled again and run beside the original. Every
// method of a shape must decompile, the two runs must print the same, and where a shape
// names a text the decompiled unit must hold it (the form the source takes).
#include "ClassTree.h"
#include "JdkForTests.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// One row of the table: a complete Java program in parts, and the source text expected in each of
// the two variants. A new shape needs only a row, as both tests go through the whole table.
struct SShape {
    // Serves as class name, file name, argument to the runner and key of the program's output, so
    // it must be a Java identifier and unique in the table.
    const char* name;  // the class
    // Goes between the braces of the class as it stands. Adjacent literals are joined without line
    // breaks, so a // comment in such a body would swallow the code after it. Helper types are
    // best declared here as members: several shapes have a Dir or P of their own, and nesting
    // keeps them apart.
    const char* body;  // its members; main prints what they compute
    const char* shows = "";       // a text the decompiled unit holds, compiled without -g
    // The text need not be the renamed twin of shows: the rows on patterns and sealed types use
    // the two columns to check two different places of the unit.
    const char* showsNamed = "";  // the same with the names -g keeps
};

// Each main should call its methods with values that reach all their paths, since equal output is
// the proof that the flow was kept. In SwitchBreaksPastCodeAfterIt, 0 falls from case 0 into case
// 1 and gives "ab?", 1 gives "b?", 2 leaves by the inner break with "c!" and 3 takes the default
// with "d!". A break bound to the wrong statement would change one of these lines.
const SShape kShapes[] = {
    {"SwitchTernaryInLastCase",
     "static int f(int n) { switch (n) { case 1: return 1; case 70000: return 2; default: return n > 0 ? 7 : 8; } }"
     "public static void main(String[] a) { for (int n = -1; n < 3; n++) System.out.println(f(n) + \" \" + f(70000)); }"},
    {"SwitchBreaksPastCodeAfterIt",
     "static String f(int n) { String r = \"\"; switch (n) { case 0: r += \"a\"; case 1: r += \"b\"; break;"
     " case 2: if (r.isEmpty()) { r = \"c\"; break; } default: r += \"d\"; }"
     " if (n > 1) { r += \"!\"; } else { r += \"?\"; } return r; }"
     "public static void main(String[] a) { for (int n = 0; n < 4; n++) System.out.println(f(n)); }"},
    {"ChoiceAsCondition",
     "static int f(boolean a, int b, int c) { if (a ? b > 1 : c > 2) return 1; return 0; }"
     "static boolean g(int n) { return n > 0 ? n > 5 : n < -5; }"
     "public static void main(String[] a) { for (int n = -7; n < 8; n += 3) System.out.println(f(n > 0, n, -n) + \" \" + g(n)); }",
     "if (flag ? i > 1 : i2 > 2)", "if (a ? b > 1 : c > 2)"},
    {"ChoiceAmongOperands",
     "static int f(boolean a, int b, int c) { return (a ? b : c) > 2 ? 1 : 0; }"
     "static boolean g(String s, boolean safe) { return s != null && !s.isEmpty() || s == null && !safe == false; }"
     "public static void main(String[] a) { for (int n = 0; n < 5; n++) System.out.println(f(n % 2 == 0, n, 4 - n) + \" \""
     " + g(n == 0 ? null : n == 1 ? \"\" : \"x\", n > 2)); }",
     "(flag ? i : i2) > 2", "(a ? b : c) > 2"},
    {"ShortCircuitInLoops",
     "static int f(Object o, int n) { int k = 0; while (o != null && (n > 3 || n < -3)) { n -= n > 0 ? 1 : -1; k++; } return k; }"
     "static int g(int[] d) { int hits = 0; for (int k = 0; k < 4; k++) { if (k < d.length && d[k] != 0 && 15 / d[k] > 2) hits++;"
     " if (!(k >= d.length || d[k] == 0) & k != 1) hits += 10; } return hits; }"
     "public static void main(String[] a) { System.out.println(f(\"\", 9) + \" \" + f(null, 9) + \" \" + f(a, -8) + \" \" + g(new int[] {5, 0, 3})); }",
     "while (object != null && (i > 3 || i < -3))", "while (o != null && (n > 3 || n < -3))"},
    {"ChoiceOfTwoBoxes",
     "static Object f(int i) { return i == 1 ? (Object) 'q' : (Object) 1.0; }"
     "static Number g(int i) { return i == 1 ? (Number) 7 : (Number) 2L; }"
     "public static void main(String[] a) { System.out.println(f(1) + \" \" + f(0) + \" \" + g(1) + \" \" + g(0)); }",
     "(java.lang.Number) java.lang.Integer.valueOf(7)", "(java.lang.Number) java.lang.Integer.valueOf(7)"},
    {"AssertInFinally",
     "static int f(int n) { try { return n * 2; } finally { assert n >= 0 : \"negative\"; } }"
     "public static void main(String[] a) { System.out.println(f(3) + \" \" + f(-1)); }",
     "assert i >= 0 : \"negative\";", "assert n >= 0 : \"negative\";"},
    // Switches on enums read javac's table in a synthetic class; the switch in the nested class reads the same one.
    {"EnumSwitchShapes",
     "enum Dir { N, E, S, W }"
     "static int f(Dir d) { int r = 0; switch (d) { case N: r = 1; case E: r += 2; break; case W: return -1; default: r = 9; } return r; }"
     "static String g(java.util.concurrent.TimeUnit u, Dir d) { switch (u) { case SECONDS: switch (d) { case S: return \"s-s\";"
     " default: return \"s\"; } case DAYS: return \"d\"; } return u.name(); }"
     "static int h(Dir[] ds) { int n = 0; loop: for (Dir d : ds) { switch (d) { case E: continue; case W: break loop; default: n++; } } return n; }"
     "class Inner { int k(Dir d) { switch (d) { case S: return 3; } return 0; } }"
     "static Runnable say(Dir d) { return new Runnable() { public void run() { switch (d) { case W: System.out.println(\"west\"); break;"
     " default: System.out.println(d); } } }; }"
     "public static void main(String[] a) { for (Dir d : Dir.values()) { System.out.println(f(d) + \" \""
     " + g(java.util.concurrent.TimeUnit.SECONDS, d) + g(java.util.concurrent.TimeUnit.DAYS, d) + g(java.util.concurrent.TimeUnit.HOURS, d)"
     " + \" \" + new EnumSwitchShapes().new Inner().k(d)); say(d).run(); }"
     " System.out.println(h(Dir.values()) + \" \" + h(new Dir[] {Dir.N, Dir.S}));"
     " try { f(null); } catch (NullPointerException e) { System.out.println(\"npe\"); } }",
     "switch (timeUnit) {\n        case SECONDS:", "switch (u) {\n        case SECONDS:"},
    // Switches on strings (colliding hash codes, escapes, fall-through past a default in the middle, a
    // switch expression); two written as javac writes one, but with a hash code that is not the label's
    // and with the temporary read again, stay the two switches they are.
    {"StringSwitchShapes",
     R"java(static int f(String s) { switch (s) { case "Aa": return 1; case "BB": return 2; case "a\n\"\u00e9": return 3; case "": return 4; default: return 0; } }
static String g(String s) { String r = ""; switch (s.trim()) { case "one": r += "1"; case "two": r += "2"; break; default: r += "d"; case "three": r += "3"; } return r; }
static long h(String s) { return switch (s) { case "x", "y" -> 1L; case "Aa" -> { long v = s.length(); yield v * 7; } default -> -1L; }; }
static int notJavacs(String s) { String t = s; int k = -1; switch (t.hashCode()) { case 98: if (t.equals("a")) { k = 0; } } switch (k) { case 0: return 1; default: return 2; } }
static int reused(String s) { String t = s; int k = -1; switch (t.hashCode()) { case 97: if (t.equals("a")) { k = 0; } } switch (k) { case 0: return t.length(); default: return 2; } }
public static void main(String[] a) { for (String s : new String[] {"Aa", "BB", "a\n\"\u00e9", "", "zz", " one ", "two", "three", "x", "y", "a"}) System.out.println(f(s) + " " + g(s) + " " + h(s) + " " + notJavacs(s) + " " + reused(s)); })java",
     R"java(switch (string) {
        case "Aa":
            return 1;
        case "BB":
            return 2;
        case "a\n\"\u00e9":)java",
     R"java(switch (s) {
        case "Aa":
            return 1;
        case "BB":
            return 2;
        case "a\n\"\u00e9":)java"},
    {"DoWhileOfSeveralTests",
     "static int f(int k) { do k -= k % 7 == 0 ? 7 : 1; while (k > 50 || k % 5 != 0); return k; }"
     "static int g(int k, int m) { int n = 0; do { n++; k--; } while (k > 0 && n < m); return n; }"
     "static int h(int n) { int s = 0; do { n--; if (n % 3 == 0) continue; s += n; } while (n > 0 && s < 100); return s; }"
     "public static void main(String[] a) { for (int k = 40; k < 120; k += 13) System.out.println(f(k) + \" \" + g(k, 5)"
     " + \" \" + g(k % 3, 9) + \" \" + h(k)); }",
     "} while (i > 50 || i % 5 != 0);", "} while (k > 50 || k % 5 != 0);"},
    {"ContinueBeforeTheLoopsTest",
     "static int f(int limit) { int total = 0; rows: for (int i = 0; ; i++) { int k = i; cols: while (true) {"
     " if (--k < 0) continue rows; if (k == 3) continue cols; total += k * i; if (total > limit) break rows; } } return total; }"
     "public static void main(String[] a) { for (int n = 0; n < 300; n += 70) System.out.println(f(n)); }",
     "if (i4 == 3) {\n                    continue;", "if (k == 3) {\n                    continue;"},
    // javac stores a pattern's binding right after its test: the store goes back into the instanceof.
    {"InstanceofPatterns",
     "record P(int x, int y) {}"
     "static int a(Object o) { if (o instanceof String s && s.length() > 2) return s.length(); return 0; }"
     "static String b(Object o) { return !(o instanceof Integer f) ? \"no\" : \"yes\" + f; }"
     "static boolean c(Object o) { return o instanceof P p && p.x() == 1; }"
     "static String k(java.util.Map<String, Object> m) { return m.get(\"k\") instanceof String s ? s : \"none\"; }"
     "static int h(Object o) { int k = 0; while (o instanceof Integer i && i > 0) { o = i - 1; k++; } return k; }"
     "static String t(Object o, Object q) { return o instanceof String s ? s + (q instanceof String r && r.isEmpty() ? \"\""
     " : \"?\") : q instanceof P p ? \"p\" + p.y() : \"-\"; }"
     "public static void main(String[] args) { Object[] v = {\"abcd\", \"\", 3, -1, new P(1, 2), new P(2, 1), null};"
     " for (Object o : v) System.out.println(a(o) + \" \" + b(o) + \" \" + c(o) + \" \" + h(o) + \" \" + t(o, o) + \" \""
     " + t(o, \"\") + t(3, o) + \" \" + k(java.util.Map.of(\"k\", o == null ? 1 : o))); }",
     "return object instanceof InstanceofPatterns.P p && p.x() == 1;",
     ".get(\"k\") instanceof java.lang.String s ? s : \"none\";"},
    // A binding matched where its negated test cannot go on is in scope after the statement.
    {"NegatedPatterns",
     "static String d(Object o) { if (!(o instanceof String t)) return \"none\"; return t.trim(); }"
     "static String w(Object o) { while (!(o instanceof String s)) { o = String.valueOf(o); } return s + \"!\"; }"
     "static int e(Object o) { if (!(o instanceof Integer i) || i < 0) { return -1; } return i * 2; }"
     "static String f(Object o) { if (o instanceof Number n) { return \"n\" + n.intValue(); }"
     " else if (!(o instanceof CharSequence cs)) { throw new IllegalArgumentException(); } else { return \"c\" + cs.length(); } }"
     "public static void main(String[] args) { Object[] v = {\" ab \", 3, -4, 2.5, null}; for (Object o : v) { String x;"
     " try { x = f(o); } catch (IllegalArgumentException ex) { x = \"iae\"; }"
     " System.out.println(d(o) + \" \" + w(o) + \" \" + e(o) + \" \" + x); } }",
     "while (!(object instanceof java.lang.String string))", "if (!(o instanceof java.lang.Integer i) || i.intValue() < 0)"},
    // The then block ends in a throw or return; the try statement's exit jump leaves the if/else.
    {"ElseAfterThenThatThrows",
     "static int f(int[] a, int k) { int r = 0; for (int i = 0; i < a.length; i++) { if (a[i] != 0) { try { r += k / a[i]; }"
     " catch (ArithmeticException e) { throw new IllegalStateException(e); } } else { r--; } } return r; }"
     "static int g(int[] a, int k) { int r = 0; if (k > 0) { try { r = a[k]; } catch (ArrayIndexOutOfBoundsException e) {"
     " return -1; } } else { r = 7; } return r * 2; }"
     "static int h(String s) { while (true) { int v; if (s.length() > 1) { try { v = Integer.parseInt(s); if (v > 10) return v; }"
     " catch (NumberFormatException e) { throw new IllegalArgumentException(s); } } else { return 0; } s = s + \"1\"; } }"
     "public static void main(String[] x) { System.out.println(f(new int[] {1, 2, 0, 3}, 12) + \" \" + g(new int[] {1, 2}, 1)"
     " + \" \" + g(new int[] {1}, 3) + \" \" + g(null, 0) + \" \" + h(\"12\") + \" \" + h(\"3\") + \" \" + h(\"\")); }",
     "} else {\n                i2--;", "} else {\n                r--;"},
    // Sealed types with what they permit; a subclass neither final nor sealed is non-sealed.
    {"SealedDeclarations",
     "sealed interface Shape permits Circle, Poly {}"
     "record Circle(double r) implements Shape {}"
     "static non-sealed class Poly implements Shape { int n = 5; }"
     "static class Hex extends Poly {}"
     "static abstract sealed class Node permits Leaf, Twig {}"
     "static final class Leaf extends Node {}"
     "static sealed class Twig extends Node permits Bud {}"
     "static final class Bud extends Twig {}"
     "public static void main(String[] a) { System.out.println(Shape.class.isSealed() + \" \" + Poly.class.isSealed()"
     " + \" \" + Node.class.getPermittedSubclasses().length + \" \" + new Hex().n + \" \" + Twig.class.isSealed()); }",
     "static sealed interface Shape permits SealedDeclarations.Circle, SealedDeclarations.Poly {",
     "static non-sealed class Poly implements SealedDeclarations.Shape {"},
    {"SwitchExpressionValues",
     "static String f(char c, String p) { return p + \"-\" + switch (c) { case 'x' -> \"ex\"; case 'y', 'z' -> \"yz\";"
     " default -> String.valueOf(c); } + \"!\"; }"
     "static int g(int k, int m) { return Math.max(k, switch (k) { case 1 -> switch (m) { case 1 -> 11; default -> 12; };"
     " case 2 -> { int q = k * 3; for (int i = 0; i < m; i++) q += i; yield q; } default -> -k; }); }"
     "static boolean h(int k) { boolean b = switch (k) { case 1, 2 -> true; default -> false; }; return !b; }"
     "static String s(String s) { return switch (s) { case \"Aa\", \"BB\" -> \"same hash\"; case \"x\" -> \"x\";"
     " default -> s.toUpperCase(); }; }"
     "static char t(int k) { return switch (k) { case 0 -> 'a'; case 1 -> 'b'; default -> { if (k < 0) yield '-'; yield '+'; } }; }"
     "public static void main(String[] a) { String[] keys = {\"Aa\", \"BB\", \"x\", \"y\", \"Ab\"};"
     " for (int n = -1; n < 4; n++) System.out.println(f((char) ('w' + n), \"p\") + g(n, 3) + g(1, n) + h(n) + s(keys[n + 1])"
     " + t(n) + t(n * 3)); }",
     "case 'y', 'z' -> \"yz\";", "case 'y', 'z' -> \"yz\";"},
    // javac switches on a String's hash first, a statement while the values below the switch expression wait.
    {"StringSwitchExpressionInsideAnExpression",
     "String f; int n = 3;"
     "void set(String s) { this.f = switch (s) { case \"a\" -> \"A\"; case \"bb\" -> \"B\" + n;"
     " default -> throw new IllegalArgumentException(s); }; }"
     "static int g(int x, String s) { return Math.max(x, switch (s) { case \"Aa\", \"BB\" -> 10; case \"q\" -> x * 2;"
     " default -> s.length(); }); }"
     "public static void main(String[] a) { StringSwitchExpressionInsideAnExpression t = new StringSwitchExpressionInsideAnExpression();"
     " t.set(\"a\"); System.out.print(t.f); t.set(\"bb\"); System.out.print(t.f);"
     " try { t.set(\"z\"); } catch (IllegalArgumentException e) { System.out.print(\"iae\"); }"
     " System.out.println(g(1, \"Aa\") + \" \" + g(20, \"BB\") + \" \" + g(4, \"q\") + \" \" + g(0, \"hello\")); }",
     "this.f = switch (i) {", "this.f = switch (i) {"},
    {"SwitchExpressionTryAndFallThrough",
     "static int t(int k, int[] arr) { return arr[0] + switch (k) { case 1 -> { try { yield Integer.parseInt(\"7\"); }"
     " catch (NumberFormatException e) { yield 8; } } case 2 -> { try { yield Integer.parseInt(\"x\"); }"
     " catch (NumberFormatException e) { yield -8; } } default -> 9; }; }"
     "static long l(String key) { long v = switch (key) { case \"a\": case \"b\": yield 1L; default: try {"
     " yield Long.parseLong(key); } catch (NumberFormatException e) { yield -1L; } }; return v * 10; }"
     "static int f(int k) { return switch (k) { case 1: System.out.print(\"one \"); case 2: yield 2 * k;"
     " default: throw new IllegalStateException(); }; }"
     "public static void main(String[] a) { for (int n = 0; n < 3; n++) System.out.println(t(n, new int[] {n * 100})"
     " + \" \" + l(n == 0 ? \"a\" : n == 1 ? \"42\" : \"?\") + \" \" + f(n + 1 == 3 ? 2 : n + 1)); try { f(3); }"
     " catch (IllegalStateException e) { System.out.println(\"thrown\"); } }",
     "yield java.lang.Integer.parseInt(\"7\");", "yield java.lang.Integer.parseInt(\"7\");"},
    // The inner loop at the end of the outer one jumps back to the outer head, from past the outer's last jump back.
    {"LoopsLeftFromInnerLoops",
     "static int f(int[] a) { int n = 0; retry: for (;;) { int i = 0; for (;; i++) { if (i >= a.length) return n;"
     " if (a[i] < 0) { a[i] = -a[i]; n++; continue retry; } } } }"
     "static int g(int[] v, int len) { int off = 0, stop, s = 0; while (off < len) { if (v[off] == 0) { off++; continue; }"
     " else { stop = Math.min(len, off + v[off]); } while (off < stop) { s += v[off++]; } } return s; }"
     "static int h(int[] v) { int i = 0, s = 0; outer: while (true) { s++; while (i < v.length) { if (v[i++] < 0) continue outer;"
     " s += 2; } break; } return s; }"
     "public static void main(String[] x) { System.out.println(f(new int[] {1, -2, 3, -4}) + \" \""
     " + g(new int[] {0, 2, 5, 1, 0, 3}, 6) + \" \" + h(new int[] {1, -1, 2, -3, 4})); }",
     "label1: while (i2 < i) {", "label1: while (off < len) {"},
    // A tableswitch sends the keys between its cases where its default goes, here where the switch ends.
    {"SwitchGapsToItsEnd",
     "static int days(int m, boolean leap) { int d = 31; switch (m) { case 2 -> d = leap ? 29 : 28; case 4, 6, 9, 11 -> d = 30; }"
     " return d; }"
     "static int g(int f) { switch (f) { case 1: case 2: case 5: if (f > 1) break; return -f; } return f * 10; }"
     "public static void main(String[] a) { for (int m = 0; m < 13; m++) System.out.println(days(m, m % 2 == 0) + \" \" + g(m)); }",
     "case 11:\n            i2 = 30;\n        }", "case 11:\n            d = 30;\n        }"},
    // Only the last catch goes on, to the loop's test, which it leaves on the stack.
    {"RetryInDoWhile",
     "static int f(int[] a) { int i = 0; Exception last = null; do { try { return 100 / a[i]; } catch (ArithmeticException e) {"
     " if (last == null) last = e; i++; } } while (i < a.length); return last == null ? -1 : -2; }"
     "static int g(int[] a) { int i = 0; do { try { return 100 / a[i]; } catch (NullPointerException e) {"
     " throw new IllegalStateException(); } catch (ArithmeticException e) { i++; } } while (i < a.length && a[i] != 7); return -i; }"
     "public static void main(String[] x) { System.out.println(f(new int[] {0, 0, 4}) + \" \" + f(new int[] {0}) + \" \""
     " + g(new int[] {0, 5}) + \" \" + g(new int[] {0, 7, 1}) + \" \" + g(new int[] {0, 0})); }",
     "} while (i < ints.length);", "} while (i < a.length);"},
    // The jump after the try block leaves the loop around it: the try block ends in a break of its own.
    {"TryBlockEndsInBreak",
     "static int f(int[] a) { int n = 0; for (int i = 0; i < a.length; i++) { while (true) { try { n += 10 / a[i]; break; }"
     " catch (ArithmeticException e) { a[i] = 1; } } } return n; }"
     "static int g(int[] a) { int n = 0; outer: for (int i = 0; i < a.length; i++) { while (true) { try { n += 10 / a[i];"
     " continue outer; } catch (ArithmeticException e) { a[i] = 2; } } } return n; }"
     "public static void main(String[] x) { System.out.println(f(new int[] {0, 5, 0}) + \" \" + g(new int[] {3, 0})); }",
     "i = i + 10 / ints[i2];\n                    break;", "n = n + 10 / a[i];\n                    break;"},
};

void RoundTrip(const std::string& variant, const std::vector<std::string>& javacOptions, bool named)
{
    // The reference is taken without a check; the tests skip themselves first when there is no JDK
    // 17.
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("flow-shapes-" + variant);
    const fs::path written = SubFolder(scratch, "shapes");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    const fs::path again = SubFolder(scratch, "again");
    const fs::path runnerClasses = SubFolder(scratch, "runner");

    std::vector<std::string> args = {"-encoding", "UTF-8", "-nowarn", "-d", classes.string()};
    args.insert(args.end(), javacOptions.begin(), javacOptions.end());
    // The second element is a place for the class path, filled in before each run. The names of
    // the shapes are added behind the main class, so one virtual machine runs them all instead of
    // one start per shape.
    std::vector<std::string> runner = {"-cp", "", "CorpusRunner"};
    for (const SShape& shape : kShapes) {
        // Java wants a public class in a file of its own name, which is why the file is named
        // after the shape.
        const fs::path file = written / (std::string(shape.name) + ".java");
        // The stream is a temporary and closes with the statement, so each file is complete before
        // javac reads it.
        std::ofstream(file) << "public class " << shape.name << " {\n" << shape.body << "\n}\n";
        args.push_back(file.string());
        runner.push_back(shape.name);
    }
    // All shapes go through a single javac call. This saves time, but one shape that does not
    // compile ends the whole variant with javac's message.
    SProgramRun run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = CompileCorpusRunner(jdk, runnerClasses);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::string error;
    ASSERT_TRUE(DecompileWhole(classes, source, std::string(variant) + ": ", error)) << error;
    for (const SShape& shape : kShapes) {
        // Picks the column that fits the way the classes were compiled: the same condition reads
        // flag ? i > 1 : i2 > 2 without names and a ? b > 1 : c > 2 with them.
        const char* shows = named ? shape.showsNamed : shape.shows;
        // The search is for exact text, line breaks and indentation included, so a change to the
        // way units are laid out can fail here while the flow is still right. In return a text can
        // show what is absent: in SwitchGapsToItsEnd the closing brace right after the assignment
        // means that neither a break nor a default was written there. A miss is recorded and the
        // other shapes are still checked.
        EXPECT_NE(ReadText(source / (std::string(shape.name) + ".java")).find(shows), std::string::npos)
            << variant << ": " << shape.name << " does not show " << shows;
    }

    // The args vector is filled anew, so the -g of the first compilation is not passed on. Debug
    // information in the recompiled classes would make no difference to what the programs print.
    args = {"-encoding", "UTF-8", "-nowarn", "-d", again.string()};
    const std::vector<std::string> units = JavaSources(source);
    args.insert(args.end(), units.begin(), units.end());
    run = RunProgram(jdk.Tool("javac"), args);
    // Ends the test when any unit is rejected, because the class folder is then no basis for a run
    // of all shapes.
    ASSERT_EQ(run.exitCode, 0) << "the decompiled units do not compile:\n" << run.err;

    // The runner's folder comes first and the shapes' second, joined by the colon of Unix class
    // paths. Only the second part changes between the two runs, so a difference in output comes
    // from the shapes' classes.
    runner[1] = runnerClasses.string() + ":" + classes.string();
    const SProgramRun before = RunProgram(jdk.Tool("java"), runner);
    runner[1] = runnerClasses.string() + ":" + again.string();
    const SProgramRun after = RunProgram(jdk.Tool("java"), runner);
    // Both runs must end normally before their outputs are split, as a runner that stopped midway
    // would make the shapes behind it look wrong as well.
    ASSERT_EQ(before.exitCode, 0) << before.err;
    ASSERT_EQ(after.exitCode, 0) << after.err;
    // Splits what the runner printed into one text per program, so that a difference is reported
    // for the shape that caused it.
    const auto expected = RunnerOutputs(before.out);
    const auto actual = RunnerOutputs(after.out);
    // Goes through the table and not through the map of outputs, so a shape for which the runner
    // printed nothing is noticed instead of passed over.
    for (const SShape& shape : kShapes) {
        // Guards the at() on the expected outputs in the next check, which would throw for a
        // missing name.
        ASSERT_EQ(expected.count(shape.name), 1u) << shape.name;
        EXPECT_EQ(actual.count(shape.name) ? actual.at(shape.name) : std::string(), expected.at(shape.name))
            << variant << ": " << shape.name << "\n"
            << ReadText(source / (std::string(shape.name) + ".java"));
    }
}

}  // namespace

TEST(DecompilerFlowShapesTest, WithoutDebugInformation)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    // No options and false belong together: the expected texts are those with made-up names.
    RoundTrip("plain", {}, false);
}

TEST(DecompilerFlowShapesTest, WithDebugInformation)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    // With -g the class files keep the names of locals, so the texts are looked up in the column
    // that has the source's own names.
    RoundTrip("debug", {"-g"}, true);
}

// A case of a switch expression that goes to its end without a value (the push of 22 taken out
// of the class file) is no switch expression, and no statement: the method falls back.
TEST(DecompilerFlowShapesTest, SwitchExpressionCaseWithoutValueFallsBack)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    // A scratch folder with a name of its own keeps this test's files away from those of the two
    // round trips.
    CScratchFolder scratch("flow-shapes-no-value");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    const fs::path file = scratch.Path() / "NoValue.java";
    std::ofstream(file) << "public class NoValue {\n"
                           "    static int f(int k) { return switch (k) { case 1 -> 11; case 2 -> 22; default -> 33; }; }\n"
                           "    static int g(int k) { return switch (k) { case 1 -> 11; case 2 -> 23; default -> 33; }; }\n"
                           "}\n";
    SProgramRun run = RunProgram(Jdk17()->Tool("javac"), {"-d", classes.string(), file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string bytes = ReadText(classes / "NoValue.class");
    // The length is given explicitly, as the pattern is raw bytes: 0x10 is bipush and 0x16 its
    // operand 22. The first match in the file is taken.
    const std::size_t at = bytes.find(std::string("\x10\x16", 2));  // bipush 22
    // Without this check a pattern not found would make replace throw std::out_of_range instead of
    // failing with a message.
    ASSERT_NE(at, std::string::npos);
    // Two zero bytes are two nop instructions. They fill the room of the bipush exactly, so the
    // code's length, its jump offsets and the positions in its tables still hold. Case 2 now runs
    // to the end of the switch with nothing pushed, while the return after it expects an int on
    // the stack.
    bytes.replace(at, 2, std::string(2, '\0'));
    std::ofstream(classes / "NoValue.class", std::ios::binary | std::ios::trunc) << bytes;
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    // A method that falls back is no error of the run: the call still succeeds and reports the
    // method in the list.
    ASSERT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error)) << error;
    ASSERT_EQ(notDecompiled.size(), 1u);
    EXPECT_EQ(notDecompiled.front().method, "NoValue.f(int)");
}
