package programs.floatedges;

// float and double edge values: NaN comparisons both ways, -0.0, infinities, subnormals, conversions.
public class FloatEdges {
    static final double NZ = -0.0;
    static final float FNAN = Float.NaN;

    static String cmp(double a, double b) {
        return (a < b ? "<" : "") + (a > b ? ">" : "") + (a == b ? "=" : "") + (a != b ? "!" : "")
                + (!(a < b) ? "n<" : "") + (!(a >= b) ? "n>=" : "");
    }

    static String fcmp(float a, float b) {
        if (a <= b) return "le";
        if (a > b) return "gt";
        return "un";
    }

    public static void main(String[] args) {
        double nan = Double.NaN;
        System.out.println(cmp(nan, 1) + " " + cmp(1, nan) + " " + cmp(0.0, NZ) + " " + cmp(1, 2));
        System.out.println(fcmp(FNAN, 1f) + " " + fcmp(1f, FNAN) + " " + fcmp(2f, 1f) + " " + fcmp(-0f, 0f));
        System.out.println(NZ + " " + (0.0 == NZ) + " " + Double.compare(0.0, NZ) + " " + (1 / NZ) + " " + Math.min(0.0, NZ));
        System.out.println(Double.MIN_VALUE + " " + Double.MAX_VALUE + " " + Float.MIN_VALUE + " " + Float.MAX_VALUE
                + " " + Double.MIN_NORMAL);
        System.out.println(Double.POSITIVE_INFINITY + " " + (-1.0 / 0) + " " + (0.0 / 0 != 0.0 / 0) + " " + (nan == nan)
                + " " + Double.isNaN(Math.sqrt(-1)));
        float f = 0.1f;
        double d = f;
        System.out.println(f + " " + d + " " + (float) 0.1 + " " + (0.1f == 0.1) + " " + (0.5f == 0.5) + " " + 1e-45f);
        System.out.println((float) (1 << 24) + 1 + " " + (double) Long.MAX_VALUE + " " + (long) (double) Long.MAX_VALUE);
        System.out.println(Math.round(-2.5) + " " + Math.round(2.5f) + " " + Math.floor(-0.5) + " " + Math.ceil(-0.5)
                + " " + Math.rint(2.5) + " " + (int) Float.NaN + " " + (long) Float.NEGATIVE_INFINITY);
        System.out.println(Double.doubleToLongBits(NZ) + " " + Float.floatToIntBits(-0f) + " " + Double.longBitsToDouble(0x7ff8000000000001L)
                + " " + Float.intBitsToFloat(1));
        double sum = 0;
        for (int i = 0; i < 10; i++) sum += 0.1;
        System.out.println(sum + " " + (sum == 1.0) + " " + 3.0e10f + " " + 100.0 / 3 + " " + 1e7 + " " + 1e-3 + " " + 12345678.9f);
        System.out.println(5.0 % -3 + " " + -5.0 % 3 + " " + 5.5f % 2 + " " + nan % 1 + " " + Double.POSITIVE_INFINITY % 2);
    }
}
