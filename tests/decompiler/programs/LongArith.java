package programs.longarith;

// long arithmetic at its edges: MIN_VALUE, overflow, division and remainder signs, shifts, unsigned helpers.
public class LongArith {
    static long gcd(long a, long b) {
        while (b != 0) {
            long t = a % b;
            a = b;
            b = t;
        }
        return Math.abs(a);
    }

    static long powMod(long base, long exp, long mod) {
        long result = 1;
        base %= mod;
        while (exp > 0) {
            if ((exp & 1L) == 1L) result = result * base % mod;
            base = base * base % mod;
            exp >>= 1;
        }
        return result;
    }

    public static void main(String[] args) {
        long min = Long.MIN_VALUE, max = Long.MAX_VALUE;
        System.out.println(min + " " + max + " " + (min - 1) + " " + (max + 1) + " " + -min + " " + Math.abs(min));
        System.out.println(min / -1 + " " + min % -1 + " " + (-7L / 2) + " " + (-7L % 2) + " " + Math.floorMod(-7L, 2L));
        System.out.println((min >> 63) + " " + (min >>> 63) + " " + (1L << 64) + " " + (1L << 63) + " " + (-1L >>> 1));
        System.out.println(Long.toUnsignedString(-1L) + " " + Long.divideUnsigned(-1L, 10) + " " + Long.compareUnsigned(-1L, 1L));
        System.out.println(gcd(1071L * 1000003L, 462L * 1000003L) + " " + powMod(2, 62, 1000000007L) + " " + powMod(7, 0, 13));
        long acc = 0x7FFF_FFFF_FFFF_FFFFL;
        acc = acc * 3 + 0xCAFEBABEL - 0777L + 0b1011L;
        System.out.println(acc + " " + Long.toHexString(acc) + " " + Long.bitCount(acc) + " " + Long.numberOfTrailingZeros(acc));
        int i = Integer.MIN_VALUE;
        System.out.println(i / -1 + " " + (long) i * i + " " + i * i + " " + (i - 1) + " " + (long) (i - 1));
        long mixed = 3 + 4L * Integer.MAX_VALUE - (short) -5 + 'A';
        System.out.println(mixed + " " + (mixed ^ ~mixed) + " " + (mixed & 0xFFL) + " " + (0L == -0L));
        System.out.println(Long.MIN_VALUE == -9223372036854775808L);
    }
}
