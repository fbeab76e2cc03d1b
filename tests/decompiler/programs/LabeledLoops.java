package programs.labeledloops;

// Nested loops of every kind left and resumed through labels.
public class LabeledLoops {
    static int primesBelow(int limit) {
        int count = 0;
        candidates:
        for (int n = 2; n < limit; n++) {
            for (int d = 2; d * d <= n; d++) {
                if (n % d == 0) continue candidates;
            }
            count++;
        }
        return count;
    }

    static String findPair(int[][] grid, int target) {
        String found = "none";
        search:
        for (int i = 0; i < grid.length; i++) {
            int j = 0;
            while (j < grid[i].length) {
                if (grid[i][j] < 0) break;
                if (grid[i][j] == target) {
                    found = i + "," + j;
                    break search;
                }
                j++;
            }
        }
        return found;
    }

    static int collatzSteps(long n) {
        int steps = 0;
        outer:
        do {
            while ((n & 1) == 0) {
                n >>= 1;
                steps++;
                if (n == 1) break outer;
            }
            if (n == 1) break;
            n = 3 * n + 1;
            steps++;
        } while (true);
        return steps;
    }

    public static void main(String[] args) {
        System.out.println(primesBelow(100) + " " + primesBelow(1000));
        int[][] grid = {{1, 2, 3}, {4, -1, 6}, {7, 8, 9}};
        System.out.println(findPair(grid, 8) + " " + findPair(grid, 6) + " " + findPair(grid, 2));
        StringBuilder sb = new StringBuilder();
        for (long n = 1; n <= 12; n++) sb.append(collatzSteps(n)).append(' ');
        System.out.println(sb.toString().trim());
        int total = 0;
        rows:
        for (int i = 0; ; i++) {
            int k = i;
            cols:
            while (true) {
                if (--k < 0) continue rows;
                if (k == 3) continue cols;
                total += k * i;
                if (total > 200) break rows;
            }
        }
        System.out.println(total);
    }
}
