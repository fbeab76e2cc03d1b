package programs.constants;

// Compile-time constants of every type, folded expressions, constants from other classes, and ones that are not constant.
public class Constants {
    static final boolean DEBUG = false;
    static final byte B = -128;
    static final short S = 32767;
    static final char C = '\u00ff';
    static final int I = Integer.MIN_VALUE + 1;
    static final long L = 1L << 62 | 7;
    static final float F = 1.0f / 3;
    static final double D = Math.PI * 2;
    static final String STR = "k" + I + C + L;
    static final double NOT_CONSTANT = Math.sqrt(2);
    static final Integer BOXED = 7;
    static final int FOLDED = (3 + 4) * 5 % 6 << 2 ^ 0x55;
    static final long BIG = 9_007_199_254_740_993L;
    static final float FBIG = 16777217;
    static final double TINY = 4.9e-324;
    static final String NULL_STR = null;
    final int instanceConst = 12;

    interface Limits {
        int MAX = 99;
        String NAME = "limits" + MAX;
    }

    public static void main(String[] args) {
        if (DEBUG) System.out.println("debug is on");
        System.out.println(B + " " + S + " " + (int) C + " " + I + " " + L + " " + F + " " + D);
        System.out.println(STR + " " + NOT_CONSTANT + " " + BOXED + " " + FOLDED + " " + BIG + " " + FBIG + " " + TINY);
        System.out.println(NULL_STR + " " + new Constants().instanceConst + " " + Limits.MAX + " " + Limits.NAME);
        System.out.println(Integer.MAX_VALUE + Short.MAX_VALUE + Byte.MIN_VALUE + " " + Character.MAX_RADIX + " " + Long.SIZE);
        System.out.println((float) 0.1 + " " + 0.1f * 3 + " " + 1e0 + " " + 100.0f + " " + 1.0e-5 + " " + 123456789.0f + " " + -1e-7f);
        System.out.println(Float.MIN_NORMAL + " " + (double) Float.MAX_VALUE + " " + 0x1.8p1 + " " + 0x1p-1074 + " " + 1.0e23);
        switch (Limits.MAX) {
            case 99: System.out.println("switch on constant"); break;
            default: System.out.println("?");
        }
        final int local = 5;
        final String localStr = "v" + local;
        System.out.println(localStr == ("v" + 5) ? "interned" : "not");
    }
}
