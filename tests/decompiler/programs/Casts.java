package programs.casts;

import java.io.Serializable;
import java.util.function.Supplier;

// Casts between primitives (narrowing, widening, saturation) and references (overloads, generics, intersections).
public class Casts {
    static String over(Object o) {
        return "object";
    }

    static String over(String s) {
        return "string";
    }

    static String over(Integer i) {
        return "integer";
    }

    static String prim(long l) {
        return "long";
    }

    static String prim(int i) {
        return "int";
    }

    static String prim(char c) {
        return "char";
    }

    public static void main(String[] args) {
        long big = 0x1_0000_0001L;
        int truncated = (int) big;
        short sh = (short) 70000;
        byte by = (byte) 200;
        char ch = (char) -1;
        int fromChar = ch;
        System.out.println(truncated + " " + sh + " " + by + " " + (int) ch + " " + fromChar);
        double huge = 1e20;
        System.out.println((int) huge + " " + (long) huge + " " + (int) -huge + " " + (int) Double.NaN + " " + (char) 65.9);
        System.out.println((byte) 1e10 + " " + (short) -1.5 + " " + (float) 1e40 + " " + (int) 3.99f + " " + (long) -2.5);
        Object s = "text";
        Object i = 42;
        System.out.println(over(s) + " " + over((String) s) + " " + over((Integer) i) + " " + over(null == s ? null : (Object) "x"));
        System.out.println(prim('a') + " " + prim((int) 'a') + " " + prim((long) 1) + " " + prim((char) 98));
        Supplier<String> sup = (Supplier<String> & Serializable) () -> "intersection";
        System.out.println(sup.get() + " " + (sup instanceof Serializable));
        try {
            Integer bad = (Integer) s;
            System.out.println(bad);
        } catch (ClassCastException e) {
            System.out.println("cce");
        }
        int x = 7;
        double ratio = (double) x / 2;
        int div = x / 2;
        float f = x;
        long widened = x * 1000000000L;
        long overflowed = x * 1000000000;
        System.out.println(ratio + " " + div + " " + f + " " + widened + " " + overflowed + " " + (char) ('a' + x));
        Object[] objs = new String[] {"a"};
        try {
            objs[0] = Integer.valueOf(1);
        } catch (ArrayStoreException e) {
            System.out.println("ase " + ((String[]) objs).length);
        }
    }
}
