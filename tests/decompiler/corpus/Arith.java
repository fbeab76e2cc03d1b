// Arithmetic, casts, literals of every kind, compound assignment and ++/-- inside expressions.
public class Arith {
    static final int LIMIT = 7;
    static final String NAME = "arith\t\"x\"\\";
    static long total;
    int counter;
    byte small = 3;
    char letter = 'q';

    static int mix(int a, long b, float c, double d, char e, short f, byte g) {
        long r = a * b + (long) c - (long) (d / 2) + e - f * g;
        r ^= r >>> 3;
        r <<= 2;
        return (int) (r % 1000003);
    }

    int bump() {
        int before = counter++;
        ++counter;
        counter += 5;
        small += 2;
        small++;
        letter++;
        int[] values = {1, 2, 3, 4};
        values[1] += 10;
        values[2]++;
        int i = 0;
        values[i++] = values[i] * 2;
        return before + counter + small + letter + values[0] + values[1] + values[2] + i;
    }

    public static void main(String[] args) {
        System.out.println(mix(3, 4L, 2.5f, 9.75, 'z', (short) 12, (byte) -5));
        System.out.println(NAME + LIMIT);
        System.out.println(Float.NaN + " " + Double.POSITIVE_INFINITY + " " + (-0.0f) + " " + Long.MIN_VALUE + " " + Integer.MIN_VALUE);
        Arith a = new Arith();
        System.out.println(a.bump());
        System.out.println(a.bump());
        char c = 'A';
        c += 2;
        System.out.println(c);
        System.out.println((char) (c + 1));
        System.out.println(c + 1);
        int x = 'x';
        System.out.println(x);
        boolean flag = x > 100;
        System.out.println(flag);
        System.out.println(!flag);
        total += x;
        total = total * 3 + (flag ? 1 : 0);
        System.out.println(total);
        double nan = 0.0 / 0.0;
        System.out.println(nan < 1.0);
        System.out.println(!(nan >= 1.0));
        System.out.println(nan != nan);
        float f = 1e-3f;
        System.out.println(f * 3);
        System.out.println(7 / 2 + " " + 7 % -3 + " " + -7 / 2 + " " + (5 & 3 | 8 ^ 2));
        System.out.println('a' + 'b');
        System.out.println("" + 'a' + 'b');
        System.out.println(1 + 2 + "s" + 1 + 2);
        String s = null;
        System.out.println("n=" + s);
        Object o = s;
        System.out.println(o == null);
    }
}
