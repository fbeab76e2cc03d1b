package programs8.switches8;

import java.util.concurrent.TimeUnit;

// Switches on String, enum and int in a Java 8 class file, with anonymous classes capturing locals.
public class Switches8 {
    enum Kind { A, B, C }

    interface Op {
        int apply(int x);
    }

    static int code(String s) {
        switch (s) {
            case "Aa": case "BB": return s.charAt(0);
            case "AaAa": return 3;
            case "BBBB": return 4;
            case "": return 0;
            default: return -1;
        }
    }

    static String kind(Kind k, TimeUnit u) {
        String r;
        switch (k) {
            case A: r = "a"; break;
            case B: r = "b";
            default: r = "?";
        }
        switch (u) {
            case SECONDS: return r + "s";
            case DAYS: return r + "d";
            default: return r + u.ordinal();
        }
    }

    static Op make(final int base, String how) {
        final int bonus = how.length();
        switch (how) {
            case "add":
                return new Op() {
                    public int apply(int x) {
                        return x + base + bonus;
                    }
                };
            case "mul":
                return x -> x * base;
            default:
                return new Op() {
                    int calls;

                    public int apply(int x) {
                        return x - base - ++calls;
                    }
                };
        }
    }

    public static void main(String[] args) {
        for (String s : new String[] {"Aa", "BB", "AaAa", "BBBB", "", "zz"}) System.out.print(code(s) + " ");
        System.out.println();
        System.out.println(kind(Kind.A, TimeUnit.SECONDS) + kind(Kind.B, TimeUnit.DAYS) + kind(Kind.C, TimeUnit.HOURS));
        Op other = make(2, "x");
        System.out.println(make(3, "add").apply(10) + " " + make(3, "mul").apply(10) + " " + other.apply(10) + " " + other.apply(10));
    }
}
