package programs.varargs;

import java.util.Arrays;
import java.util.List;

// Varargs: empty, null, arrays passed through, overloads against fixed arity, generic varargs, primitives.
public class Varargs {
    static String join(String sep, Object... parts) {
        if (parts == null) return "null-array";
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < parts.length; i++) {
            if (i > 0) sb.append(sep);
            sb.append(parts[i]);
        }
        return sb.toString();
    }

    static int sum(int... xs) {
        int s = 0;
        for (int x : xs) s += x;
        return s;
    }

    static String which(int a) {
        return "fixed";
    }

    static String which(int... a) {
        return "varargs" + a.length;
    }

    @SafeVarargs
    static <T> List<T> listOf(T... items) {
        return Arrays.asList(items);
    }

    static long mix(String label, long first, double... rest) {
        long r = first;
        for (double d : rest) r += (long) d;
        return label.length() + r;
    }

    public static void main(String[] args) {
        System.out.println(join(",") + "|" + join(",", "a") + "|" + join(",", "a", 1, 'c', 2.5));
        System.out.println(join("-", (Object[]) null) + " " + join("-", (Object) null) + " " + join("+", new Object[] {"x", "y"}));
        System.out.println(join("/", (Object) new String[] {"not", "spread"}).startsWith("[Ljava"));
        System.out.println(sum() + " " + sum(1) + " " + sum(1, 2, 3) + " " + sum(new int[] {4, 5}));
        System.out.println(which(1) + " " + which() + " " + which(1, 2));
        List<Integer> li = listOf(3, 1, 2);
        System.out.println(li + " " + listOf().size() + " " + listOf("s", "t").get(1));
        System.out.println(mix("ab", 10L, 1.9, 2.9) + " " + mix("", 5));
        System.out.println(String.format("%s-%d-%.2f", "f", 7, 1.005) + String.join("|", "p", "q"));
    }
}
