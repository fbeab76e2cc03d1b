package programs.tryfinally;

// try/catch/finally with returns, breaks and continues inside, nested finally, a finally overriding a return.
public class TryFinally {
    static StringBuilder log = new StringBuilder();

    static int returnInTry(int n) {
        try {
            log.append("t").append(n);
            if (n > 2) return n * 10;
            if (n < 0) throw new IllegalArgumentException("neg");
        } catch (IllegalArgumentException e) {
            log.append("c");
            return -1;
        } finally {
            log.append("f ");
        }
        return 0;
    }

    @SuppressWarnings("finally")
    static int finallyWins(int n) {
        try {
            return n;
        } finally {
            if (n > 5) return 99;
        }
    }

    static int nested(int n) {
        int r = 0;
        try {
            try {
                r += 1;
                if (n == 0) throw new RuntimeException("inner");
                r += 2;
            } finally {
                r += 10;
            }
        } catch (RuntimeException e) {
            r += 100;
        } finally {
            r += 1000;
        }
        return r;
    }

    static int loop() {
        int sum = 0;
        for (int i = 0; i < 6; i++) {
            try {
                if (i == 1) continue;
                if (i == 4) break;
                sum += i;
            } finally {
                sum += 100;
            }
        }
        return sum;
    }

    static String value(String s) {
        String result = "start";
        try {
            result = String.valueOf(Integer.parseInt(s) / (s.length() - 1));
        } catch (NumberFormatException | ArithmeticException e) {
            result = e.getClass().getSimpleName();
        } finally {
            result += "!";
        }
        return result;
    }

    public static void main(String[] args) {
        System.out.println(returnInTry(1) + " " + returnInTry(3) + " " + returnInTry(-2));
        System.out.println(log);
        System.out.println(finallyWins(3) + " " + finallyWins(7));
        System.out.println(nested(0) + " " + nested(1));
        System.out.println(loop());
        System.out.println(value("42") + value("x") + value("7"));
    }
}
