package programs.ifchains;

// if/else chains whose conditions mix short-circuit operators, ternaries and negations.
public class IfChains {
    static String classify(int n, boolean strict) {
        String kind;
        if (n < 0 && !strict) {
            kind = "negative";
        } else if (n == 0 || (strict && n < 0)) {
            kind = n == 0 ? "zero" : "rejected";
        } else if (n % 2 == 0 && (n > 100 || n % 3 == 0)) {
            kind = n > 100 ? "big-even" : "even-by-six";
        } else if (!(n < 10) ^ strict) {
            kind = "odd-ish";
        } else {
            kind = "small";
        }
        return kind;
    }

    static int score(int a, int b, int c) {
        if (a > b) {
            if (b > c) return 1;
            else if (a > c) return 2;
            return 3;
        } else if (a == b) {
            return c > a ? (c > 2 * a ? 4 : 5) : 6;
        }
        if (!(a < c && c < b) || a + b + c == 0) {
            return 7;
        }
        return 8;
    }

    static boolean between(long x, long lo, long hi) {
        return lo <= hi ? x >= lo && x <= hi : x >= hi && x <= lo;
    }

    public static void main(String[] args) {
        int[] values = {-5, 0, 6, 7, 11, 102, 104, 9, 12, 1};
        for (int v : values) {
            System.out.println(v + " " + classify(v, false) + " " + classify(v, true));
        }
        for (int a = -1; a <= 2; a++)
            for (int b = -1; b <= 2; b++)
                for (int c = -1; c <= 2; c++)
                    System.out.print(score(a, b, c));
        System.out.println();
        System.out.println(between(5, 1, 9) + " " + between(5, 9, 1) + " " + between(0, 9, 1));
    }
}
