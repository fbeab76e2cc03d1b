// try/catch with multi-catch, nested try, rethrow, and exceptions from the runtime.
public class Exceptions {
    static class Oops extends Exception {
        final int code;

        Oops(String message, int code) {
            super(message);
            this.code = code;
        }
    }

    static int parse(String s) {
        try {
            return Integer.parseInt(s);
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    static void risky(int n) throws Oops {
        if (n > 2)
            throw new Oops("too big: " + n, n);
    }

    static String many(Object o, int i) {
        try {
            int[] a = new int[2];
            a[i] = ((String) o).length();
            return "ok " + a[i];
        } catch (ArrayIndexOutOfBoundsException | ClassCastException e) {
            return "caught " + e.getClass().getSimpleName();
        } catch (NullPointerException e) {
            return "npe";
        }
    }

    public static void main(String[] args) {
        System.out.println(parse("12") + parse("x"));
        for (int n = 0; n < 5; n++) {
            try {
                risky(n);
                System.out.println("fine " + n);
            } catch (Oops e) {
                System.out.println(e.getMessage() + " " + e.code);
            }
        }
        System.out.println(many("abc", 0));
        System.out.println(many("abc", 5));
        System.out.println(many(3, 0));
        System.out.println(many(null, 0));
        int count = 0;
        try {
            try {
                Object x = null;
                x.hashCode();
            } catch (RuntimeException e) {
                count++;
                throw new IllegalStateException("wrapped", e);
            }
        } catch (IllegalStateException e) {
            count += 10;
            System.out.println(e.getMessage() + " " + (e.getCause() instanceof NullPointerException));
        }
        System.out.println(count);
    }
}
