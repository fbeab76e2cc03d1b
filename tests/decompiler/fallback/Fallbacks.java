// Decompiled with no steps allowed, every method of these falls back; the units must still compile.
public class Fallbacks {
    static final String TEXT = "a */ b \\u000a c";
    final int value;

    static class Holder {
        static final java.util.List<String> LIST;

        static {
            LIST = new java.util.ArrayList<>();
            LIST.add("x */ \u0041 \\u0022");
        }
    }

    static class Base {
        final String name;

        Base(String name, int n) {
            this.name = name + n;
        }
    }

    static class Sub extends Base {
        final long id;

        Sub(String s) {
            super(s, 3);
            id = 5;
        }

        Sub() {
            this("x");
        }
    }

    class Inner extends Base {
        Inner() {
            super("i", value);
        }
    }

    enum Kind {
        A(1), B(2);

        final int n;

        Kind(int n) {
            this.n = n;
        }
    }

    Fallbacks() {
        value = 1;
    }

    static int twice(int x) {
        return x * 2;
    }
}
