package programs.exceptionflow;

// Exceptions as control flow: try inside catch and finally, rethrow with causes, exceptions from initialisers.
public class ExceptionFlow {
    static class Broken {
        static final int VALUE;

        static {
            int v;
            try {
                v = Integer.parseInt("12x");
            } catch (NumberFormatException e) {
                v = -1;
            }
            VALUE = v;
        }
    }

    static class Fails {
        static final int BAD = 1 / Integer.parseInt("0");
    }

    static int depth(int n) {
        try {
            if (n == 0) throw new RuntimeException("bottom");
            return depth(n - 1) + 1;
        } catch (RuntimeException e) {
            if (n < 3) throw new RuntimeException("level" + n, e);
            int d = 0;
            for (Throwable t = e; t != null; t = t.getCause()) d++;
            return -d;
        }
    }

    static String cleanup(boolean failMain, boolean failCleanup) {
        StringBuilder sb = new StringBuilder();
        try {
            try {
                sb.append("main ");
                if (failMain) throw new IllegalStateException("main");
            } finally {
                try {
                    sb.append("cleanup ");
                    if (failCleanup) throw new UnsupportedOperationException("cleanup");
                } catch (UnsupportedOperationException e) {
                    sb.append("swallowed ");
                }
            }
        } catch (IllegalStateException e) {
            try {
                sb.append("handler ");
                throw new Error("from-handler", e);
            } catch (Error err) {
                sb.append(err.getMessage()).append('<').append(err.getCause().getMessage()).append(' ');
            }
        }
        return sb.toString().trim();
    }

    static int parse(String s) {
        return s == null ? 0 : s.isEmpty() ? raise("empty") : Integer.parseInt(s);
    }

    static int raise(String why) {
        throw new IllegalArgumentException(why);
    }

    public static void main(String[] args) {
        System.out.println(Broken.VALUE);
        try {
            System.out.println(Fails.BAD);
        } catch (ExceptionInInitializerError e) {
            System.out.println("init " + e.getCause().getClass().getSimpleName());
        }
        try {
            System.out.println(Fails.BAD);
        } catch (NoClassDefFoundError e) {
            System.out.println("ncdfe");
        }
        System.out.println(depth(5) + " " + depth(2 + 1));
        try {
            depth(1);
        } catch (RuntimeException e) {
            System.out.println(e.getMessage() + " <- " + e.getCause().getMessage());
        }
        System.out.println(cleanup(false, false) + " | " + cleanup(true, true) + " | " + cleanup(false, true));
        try {
            System.out.println(parse(null) + parse("5") + parse(""));
        } catch (IllegalArgumentException e) {
            System.out.println("raised " + e.getMessage());
        }
    }
}
