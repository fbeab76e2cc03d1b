// Exception regions in the shapes javac gives them: finally blocks copied onto every exit,
// synchronized blocks, try-with-resources, catches split by the copies, multi-catch.
public class Regions {
    static final StringBuilder log = new StringBuilder();

    static final class Res implements AutoCloseable {
        final String name;
        final boolean fail;

        Res(String name, boolean fail) {
            this.name = name;
            this.fail = fail;
        }

        @Override
        public void close() throws Exception {
            log.append("close ").append(name).append(';');
            if (fail) throw new Exception("close " + name);
        }
    }

    static void plainFinally(boolean fail) {
        try {
            log.append("body;");
            if (fail) throw new IllegalStateException("body");
        } finally {
            log.append("finally;");
        }
    }

    static int returnThroughFinally(int n) {
        try {
            if (n > 2) return n * 10;
            log.append(n);
        } catch (IllegalArgumentException e) {
            return -1;
        } finally {
            log.append('f');
        }
        return 0;
    }

    @SuppressWarnings("finally")
    static int finallyReturns(int n) {
        try {
            return n;
        } finally {
            if (n > 5) return 99;
        }
    }

    static int loopExits(int[] values) {
        int sum = 0;
        for (int i = 0; i < values.length; i++) {
            try {
                if (values[i] == 0) continue;
                if (values[i] < 0) break;
                if (values[i] > 100) return -sum;
                sum += values[i];
            } finally {
                sum += 1000;
            }
        }
        return sum;
    }

    static int labeledExits() {
        int total = 0;
        outer:
        for (int i = 0; i < 4; i++) {
            try {
                for (int j = 0; j < 4; j++) {
                    try {
                        if (j == i) continue outer;
                        if (i + j == 5) break outer;
                        total += i * 10 + j;
                    } finally {
                        total++;
                    }
                }
            } finally {
                total += 1000;
            }
        }
        return total;
    }

    static long nestedFinally(int n) {
        long r = 0;
        try {
            try {
                if (n == 0) return r + 1;
                r += 10;
            } finally {
                r += 100;
            }
        } finally {
            r += 1000;
            log.append(r).append(';');
        }
        return r;
    }

    static int finallyWithLocals(int n) {
        int out = 0;
        try {
            if (n < 0) return n;
            out = n;
        } finally {
            int twice = n * 2;
            switch (twice) {
                case 0: log.append("zero;"); break;
                case 2: log.append("two;"); break;
                case 4: log.append("four;"); break;
                default: log.append(twice).append(';');
            }
        }
        return out;
    }

    static String catchInFinally(boolean fail) {
        StringBuilder sb = new StringBuilder();
        try {
            sb.append("main ");
        } finally {
            try {
                if (fail) throw new UnsupportedOperationException("cleanup");
                sb.append("clean ");
            } catch (UnsupportedOperationException e) {
                sb.append("caught ");
            }
        }
        return sb.toString();
    }

    static String multiCatch(int kind) {
        try {
            if (kind == 0) throw new IllegalStateException("state");
            if (kind == 1) throw new ArithmeticException("arith");
            return "none";
        } catch (IllegalStateException | ArithmeticException e) {
            return e.getMessage();
        } finally {
            log.append("m;");
        }
    }

    static int catchInLoop(int[] values) {
        int i = 0;
        int sum = 0;
        while (i < values.length) {
            int v = values[i++];
            try {
                sum += 100 / v;
            } catch (ArithmeticException e) {
                sum -= 1;
            }
        }
        return sum;
    }

    static int breakFromTry(int[] values) {
        int i = 0;
        int misses = 0;
        while (true) {
            try {
                if (values[i++] < 0) break;
            } catch (ArrayIndexOutOfBoundsException e) {
                if (++misses > 2) return -i;
            }
        }
        return i;
    }

    static String multiCatchReturn(Object o) {
        try {
            if (o == null) return "null";
            return String.valueOf(((String) o).charAt(3));
        } catch (ClassCastException | StringIndexOutOfBoundsException e) {
            return e.getClass().getSimpleName();
        }
    }

    private final Object lock = new Object();
    private int count;

    int synchronizedExits(int n) {
        synchronized (lock) {
            if (n < 0) throw new IllegalArgumentException("negative");
            synchronized (this) {
                count += n;
                if (count > 10) return -1;
            }
            return count;
        }
    }

    static int monitorAndFinally(Object monitor, int n) {
        int r = 0;
        try {
            synchronized (monitor) {
                try {
                    if (n > 3) return n;
                    r += n;
                } finally {
                    r += 10;
                }
            }
        } finally {
            synchronized (monitor) {
                log.append(r).append(';');
            }
        }
        return r;
    }

    static int synchronizedLoop(Object monitor) {
        int total = 0;
        for (int i = 0; i < 5; i++) {
            synchronized (monitor) {
                if (i == 1) continue;
                if (i == 4) break;
                total += i;
            }
        }
        return total;
    }

    static String resources(boolean failBody, boolean failA, boolean failB) {
        try (Res a = new Res("a", failA); Res b = new Res("b", failB)) {
            if (failBody) throw new IllegalStateException("body");
            return a.name + b.name;
        } catch (Exception e) {
            StringBuilder sb = new StringBuilder(e.getMessage());
            for (Throwable s : e.getSuppressed()) sb.append('+').append(s.getMessage());
            return sb.toString();
        } finally {
            log.append("r;");
        }
    }

    static int nullResource() throws Exception {
        try (Res r = null) {
            return r == null ? 1 : 2;
        }
    }

    static String existingResource(Res shared) throws Exception {
        try (shared) {
            log.append("use ").append(shared.name).append(';');
        }
        return shared.name;
    }

    static void run(String name, java.util.function.Supplier<Object> call) {
        String result;
        try {
            result = String.valueOf(call.get());
        } catch (RuntimeException e) {
            result = "threw " + e.getMessage();
        }
        System.out.println(name + ": " + result + " | " + log);
        log.setLength(0);
    }

    public static void main(String[] args) throws Exception {
        run("plainFinally", () -> { plainFinally(false); return "ok"; });
        run("plainFinally", () -> { plainFinally(true); return "ok"; });
        for (int n = -1; n <= 4; n++) {
            final int k = n;
            run("returnThroughFinally " + n, () -> returnThroughFinally(k));
            run("finallyReturns " + n * 3, () -> finallyReturns(k * 3));
            run("nestedFinally " + n, () -> nestedFinally(k));
            run("finallyWithLocals " + n, () -> finallyWithLocals(k));
            run("multiCatch " + n, () -> multiCatch(k));
        }
        run("loopExits", () -> loopExits(new int[] {1, 0, 2}));
        run("loopExits", () -> loopExits(new int[] {1, -1, 2}));
        run("loopExits", () -> loopExits(new int[] {1, 200, 2}));
        run("labeledExits", () -> labeledExits());
        run("breakFromTry", () -> breakFromTry(new int[] {1, 2, -3, 4}) + " " + breakFromTry(new int[] {1}));
        run("catchInLoop", () -> catchInLoop(new int[] {5, 0, 20, 0}));
        run("multiCatchReturn", () -> multiCatchReturn(null) + multiCatchReturn(1) + multiCatchReturn("ab")
                + multiCatchReturn("abcd"));
        run("catchInFinally", () -> catchInFinally(false));
        run("catchInFinally", () -> catchInFinally(true));
        Regions r = new Regions();
        run("synchronizedExits", () -> r.synchronizedExits(4) + " " + r.synchronizedExits(4) + " " + r.synchronizedExits(4));
        run("synchronizedExits", () -> r.synchronizedExits(-1));
        run("synchronizedLoop", () -> synchronizedLoop(r));
        run("monitorAndFinally", () -> monitorAndFinally(r, 2) + " " + monitorAndFinally(r, 5));
        for (int mask = 0; mask < 8; mask++) {
            final int m = mask;
            run("resources " + mask, () -> resources((m & 1) != 0, (m & 2) != 0, (m & 4) != 0));
        }
        System.out.println(nullResource());
        System.out.println(existingResource(new Res("s", false)) + " " + log);
        log.setLength(0);
        try {
            existingResource(new Res("t", true));
        } catch (Exception e) {
            System.out.println(e.getMessage() + " " + log);
        }
    }
}
