package programs.nestedternary;

// Ternaries nested in conditions, arguments, array indices and returns, with boxing and mixed types.
public class NestedTernary {
    static int sign(long v) {
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    }

    static String grade(int score, boolean curve) {
        int s = curve ? (score > 90 ? 100 : score + 10) : score;
        return s >= 90 ? "A" : s >= 80 ? (s >= 85 ? "B+" : "B") : s >= 70 ? "C" : curve && s > 60 ? "D" : "F";
    }

    static boolean odd(int a, int b) {
        return (a > b ? a : b) % 2 == 1 ? a != b : (a < 0 ? b < 0 : b > 0) && a + b > 3;
    }

    public static void main(String[] args) {
        System.out.println(sign(-5) + " " + sign(0) + " " + sign(Long.MAX_VALUE));
        int[] scores = {95, 86, 81, 75, 65, 40, 88};
        for (int sc : scores) System.out.print(grade(sc, false) + "/" + grade(sc, true) + " ");
        System.out.println();
        StringBuilder sb = new StringBuilder();
        for (int a = -2; a <= 3; a++)
            for (int b = -2; b <= 3; b++) sb.append(odd(a, b) ? '1' : '0');
        System.out.println(sb);
        int[] arr = {10, 20, 30};
        int i = 1;
        arr[i > 0 ? i - 1 : 2] += i < 2 ? arr[i == 1 ? 2 : 0] : -1;
        System.out.println(arr[0] + " " + arr[1] + " " + arr[2]);
        Integer boxed = i > 0 ? null : 0;
        long l = i > 5 ? 1 : 'c';
        Object mix = i == 1 ? (Object) 'q' : (Object) 1.0;
        double num = i == 1 ? 'q' : 1.0;
        System.out.println(boxed + " " + l + " " + mix + " " + num + " " + (true ? 1 : 2.0) + " " + (i > 0 ? 'x' : 0));
        String s = null;
        System.out.println((s == null ? "null" : s.isEmpty() ? "empty" : s) + " " + (s != null && s.isEmpty() ? 1 : 2));
        boolean p = i > 0, q = i > 1;
        if (p ? q : !q) System.out.println("branch1");
        else if (q ? p : !p || q) System.out.println("branch2");
        else System.out.println("branch3");
        while (i < 5 ? arr[i % 3] > 0 : false) i += i > 2 ? 2 : 1;
        System.out.println(i);
    }
}
