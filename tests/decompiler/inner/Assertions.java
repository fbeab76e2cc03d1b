// assert with and without a message, of several types, in a nested class whose assertions are on.
public class Assertions {
    static class Checked {
        static int half(int n) {
            assert n % 2 == 0 : n;
            return n / 2;
        }

        static String name(Object o, char tag) {
            assert o != null && tag != 'x' : tag;
            assert o.hashCode() != 7;
            return tag + o.toString();
        }

        static int positive(int n) {
            if (n > 0)
                return n;
            assert false : "not positive";
            return 0;
        }
    }

    public static void main(String[] args) {
        ClassLoader.getSystemClassLoader().setDefaultAssertionStatus(true);
        System.out.println(Checked.half(8) + " " + Checked.name("a", 'b'));
        try {
            Checked.positive(-1);
        } catch (AssertionError e) {
            System.out.println("failed: " + e.getMessage());
        }
        try {
            Checked.half(3);
        } catch (AssertionError e) {
            System.out.println("failed: " + e.getMessage());
        }
        try {
            Checked.name(null, 'q');
        } catch (AssertionError e) {
            System.out.println("failed: " + e.getMessage());
        }
    }
}
