// if/else chains, loops of every kind, labeled break and continue, short-circuit conditions and ternaries.
public class Flow {
    static String classify(int n) {
        if (n < 0) {
            return "negative";
        } else if (n == 0) {
            return "zero";
        } else if (n < 10 && n % 2 == 0) {
            return "small even";
        } else if (n < 10 || n == 42) {
            return "small odd or answer";
        }
        return "large";
    }

    static int loops(int limit) {
        int sum = 0;
        for (int i = 0; i < limit; i++) {
            if (i % 3 == 0)
                continue;
            sum += i;
        }
        int j = limit;
        while (j > 0) {
            j -= 2;
            if (j == 5)
                break;
        }
        int k = 0;
        do {
            k += 3;
        } while (k < limit);
        outer:
        for (int a = 0; a < 5; a++) {
            for (int b = 0; b < 5; b++) {
                if (a * b > 6)
                    break outer;
                if (b > a)
                    continue outer;
                sum += a * b;
            }
        }
        int[] data = {5, 1, 4};
        for (int v : data)
            sum += v;
        java.util.List<String> words = java.util.Arrays.asList("x", "yy", "zzz");
        for (String w : words)
            sum += w.length();
        return sum * 1000 + j * 10 + k;
    }

    static boolean test(int a, int b, boolean c) {
        return (a > b || c) && !(a == 3 && b == 4) || (a < 0 ? b > 0 : c);
    }

    static int nested(int x) {
        int r = x > 5 ? x > 10 ? 3 : 2 : x < 0 ? -1 : 1;
        while (true) {
            if (x > 100)
                return r;
            x = x * 2 + 1;
            if ((x & 1) == 0 || x == 63)
                break;
        }
        return r + x;
    }

    public static void main(String[] args) {
        for (int n : new int[] {-5, 0, 4, 7, 42, 99})
            System.out.println(n + " " + classify(n));
        System.out.println(loops(10));
        System.out.println(loops(3));
        for (int a = -1; a < 5; a++)
            System.out.println(test(a, 2, a % 2 == 0) + " " + test(3, 4, true) + " " + nested(a * 4));
        StringBuilder sb = new StringBuilder();
        for (char ch = 'a'; ch <= 'e'; ch++)
            sb.append(ch).append(',');
        System.out.println(sb);
        long big = 1;
        while (big < 1_000_000_000_000L)
            big *= 7;
        System.out.println(big);
    }
}
