package programs.finallyinloops;

// Loops whose bodies leave through finally blocks: break, continue, return and exceptions inside try.
public class FinallyInLoops {
    static final StringBuilder log = new StringBuilder();

    static int scan(int[] values) {
        int i = 0;
        while (true) {
            try {
                if (i >= values.length) return -1;
                if (values[i] < 0) break;
                if (values[i] == 0) continue;
                log.append(values[i]);
            } finally {
                i++;
                log.append('.');
            }
        }
        return i;
    }

    static String retry(int failures) {
        int attempt = 0;
        do {
            try {
                attempt++;
                if (attempt <= failures) throw new IllegalStateException("fail" + attempt);
                return "ok after " + attempt;
            } catch (IllegalStateException e) {
                log.append(e.getMessage()).append(' ');
                if (attempt == 3) return "gave up";
            } finally {
                log.append('~');
            }
        } while (attempt < 5);
        return "unreachable?";
    }

    static int nestedLoops() {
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

    public static void main(String[] args) {
        System.out.println(scan(new int[] {3, 0, 4, -1, 5}) + " " + scan(new int[] {1, 2}) + " " + log);
        log.setLength(0);
        System.out.println(retry(0) + ", " + retry(2) + ", " + retry(4) + " " + log);
        System.out.println(nestedLoops());
    }
}
