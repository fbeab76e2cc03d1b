package programs.asserts;

// assert with and without messages, in a class whose assertions are switched on before it is loaded.
public class Asserts {
    static final class Checked {
        static int sqrt(int n) {
            assert n >= 0 : "negative: " + n;
            int r = 0;
            while ((r + 1) * (r + 1) <= n) r++;
            assert r * r <= n && (r + 1) * (r + 1) > n;
            return r;
        }

        static String check(Object o) {
            assert o != null;
            return o.toString();
        }
    }

    static int unchecked(int n) {
        assert n > 100 : n;
        return n;
    }

    public static void main(String[] args) {
        System.out.println(unchecked(5));
        ClassLoader.getSystemClassLoader().setDefaultAssertionStatus(true);
        System.out.println(Checked.sqrt(50) + " " + Checked.sqrt(49));
        try {
            Checked.sqrt(-4);
        } catch (AssertionError e) {
            System.out.println("caught " + e.getMessage());
        }
        try {
            Checked.check(null);
        } catch (AssertionError e) {
            System.out.println("caught " + e.getMessage());
        }
        System.out.println(Checked.check(42));
    }
}
