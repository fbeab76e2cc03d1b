// Expressions whose source order is their evaluation order: a local read while
// a later part of the same expression changes it, and values that wait on the
// stack while a statement runs. Every method must decompile; main prints each
// result.
public class Expressions {
    static String pass(int a, int b) {
        return a + "," + b;
    }

    static String pass3(int a, int b, int c) {
        return a + "," + b + "," + c;
    }

    static String readThenChange(int i) {
        String s = pass(i, i++) + " " + i;
        s += " " + pass(i, ++i) + " " + i;
        s += " " + pass(i, i = 5) + " " + i;
        s += " " + pass(i, i += 3) + " " + i;
        s += " " + pass(i--, i) + " " + i;
        return s;
    }

    static String storeIntoIndexed(int[] a, int p, int k) {
        a[p] = a[p = k];
        return java.util.Arrays.toString(a) + " " + p;
    }

    static String waitWhileStoring(int[] a, int p, int k, int q) {
        // q += 2 is a statement of its own, run while p and p = k wait to be passed.
        String s = pass3(p, p = k, q += 2);
        s += " " + pass3(p, a[0] = p = k + 1, a[1] += 3);
        return s + " " + p + " " + q + " " + java.util.Arrays.toString(a);
    }

    static String compoundWithIncrement(int[] a, int i) {
        a[i] += i++;
        a[i] -= a[i++] * 2;
        return java.util.Arrays.toString(a) + " " + i;
    }

    static String reusedSlots(boolean flag) {
        // Without -g javac's slots are all there is: each block's local takes the same slot.
        String s = "";
        {
            String a = "x";
            s += a.length();
        }
        {
            Integer b = 7;
            s += b + 1;
        }
        {
            boolean c = s.length() > 1;
            s += c;
        }
        for (int[] row : new int[][] {{1, 2}, {3}})
            for (int v : row)
                s += v;
        for (String t : new String[] {"p", "q"})
            s += t;
        // Two classes meet: the local holds either.
        Object o = flag ? Integer.valueOf(1) : "one";
        return s + " " + o;
    }

    interface Marker {
    }

    interface SerialCounter extends java.util.function.IntSupplier, java.io.Serializable {
    }

    interface Maker<T> {
        T make();
    }

    interface StringMaker extends Maker<String> {
        String make();
    }

    static String intersections(int n) {
        // LambdaMetafactory.altMetafactory: Serializable, marker interfaces, bridges.
        java.util.function.Supplier<String> a = (java.util.function.Supplier<String> & java.io.Serializable) () -> "s" + n;
        Runnable b = (Runnable & Marker) () -> {
        };
        SerialCounter c = () -> n + 3;
        StringMaker m = () -> "m" + n;
        Maker<String> general = m;
        return a.get() + (a instanceof java.io.Serializable) + (b instanceof Marker) + c.getAsInt()
                + (c instanceof java.io.Serializable) + m.make() + general.make();
    }

    static String typedByTheirValues() {
        // Without -g the locals take the types of what is stored: the casts and stores still compile.
        Object s = "text";
        String out = "";
        try {
            Integer bad = (Integer) s;
            out += bad;
        } catch (ClassCastException e) {
            out += "cce";
        }
        Object[] objs = new String[] {"a"};
        try {
            objs[0] = Integer.valueOf(1);
        } catch (ArrayStoreException e) {
            out += " ase " + objs.length;
        }
        return out;
    }

    static String over(Object o) {
        return "object";
    }

    static String over(String s) {
        return "string";
    }

    static String staticOverloads(boolean none) {
        // Without -g, o is a String local: the call is cast back to the overload the code names;
        // so is a choice of null and a String passed as an Object.
        Object o = "text";
        return over(o) + " " + over((String) o) + " " + over(none ? null : (Object) "x");
    }

    static int causes(RuntimeException e, CharSequence text) {
        // Without -g, t holds a RuntimeException and Throwables, and s a String and a CharSequence:
        // the frames where they meet name the types the locals are declared with.
        int depth = 0;
        for (Throwable t = e; t != null; t = t.getCause())
            depth++;
        CharSequence s = "start";
        if (text.length() > 2)
            s = text;
        return depth * 100 + s.length();
    }

    static class Base {
        static int next = 10;
        String kind = "base";
        long total;
        byte small = 127;
        final int id;

        Base(long start) {
            // A post-increment inside the arguments of this(...): no statement may come before the call.
            this(next++, start);
        }

        Base(int id, long start) {
            this.id = id;
            this.total = start;
        }
    }

    static class Derived extends Base {
        String kind = "derived";
        int[] counts = {5, 6};

        Derived() {
            super(next--);
        }

        String steps(int i) {
            // f++ and a[i]-- inside expressions, of a long, a byte, an int array and a static field.
            long was = total++;
            byte b = small++;
            int c = counts[i]--;
            return id + " " + was + " " + total + " " + b + " " + small + " " + c + " " + counts[i] + " " + next++
                    + " " + kind + " " + super.kind + " " + ((Base) this).kind;
        }
    }

    static String underConstruction(String s, int n) {
        // The lambda's captured locals are read before the object being made: no statement splits it.
        StringBuilder sb = new StringBuilder(s);
        java.util.function.Supplier<String> made = new java.util.function.Supplier<String>() {
            public String get() {
                return "anon";
            }
        };
        Thread t = new Thread(() -> sb.append(n).append(s));
        t.run();
        return sb + " " + new StringBuilder(String.valueOf((java.util.function.IntSupplier) () -> n + s.length()).isEmpty()
                ? "" : "made").append(made.get());
    }

    public static void main(String[] args) {
        System.out.println(readThenChange(1));
        System.out.println(storeIntoIndexed(new int[] {10, 20, 30}, 0, 2));
        System.out.println(waitWhileStoring(new int[] {1, 2}, 3, 9, 4));
        System.out.println(compoundWithIncrement(new int[] {1, 2, 3, 4}, 1));
        System.out.println(reusedSlots(true) + " " + reusedSlots(false));
        System.out.println(intersections(2));
        System.out.println(typedByTheirValues());
        System.out.println(staticOverloads(false));
        System.out.println(underConstruction("x", 4));
        System.out.println(new Base(3L).id + " " + new Derived().steps(1));
        System.out.println(causes(new RuntimeException(new Error(new Exception())), new StringBuilder("abcd")));
    }
}
