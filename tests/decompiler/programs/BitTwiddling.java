package programs.bittwiddling;

// Integer bit operations: shifts by out-of-range counts, sign extension, masks, literals in every base.
public class BitTwiddling {
    static int reverseBits(int x) {
        int r = 0;
        for (int i = 0; i < 32; i++) {
            r = (r << 1) | (x & 1);
            x >>>= 1;
        }
        return r;
    }

    static int popcount(long v) {
        int c = 0;
        while (v != 0) {
            v &= v - 1;
            c++;
        }
        return c;
    }

    public static void main(String[] args) {
        int x = 0b1011_0110;
        int oct = 0177;
        int hex = 0xDEAD_BEEF;
        System.out.println(x + " " + oct + " " + hex + " " + (hex >>> 16) + " " + (hex >> 16) + " " + ~hex);
        System.out.println((1 << 33) + " " + (1 << -1) + " " + (-16 >> 2) + " " + (-16 >>> 28) + " " + (8 >> 35));
        byte b = (byte) 0x9C;
        System.out.println(b + " " + (b & 0xFF) + " " + (b >> 2) + " " + (b >>> 2) + " " + ((b & 0xFF) >>> 2) + " " + (byte) (b << 1));
        short s = (short) 0x8001;
        System.out.println(s + " " + (s & 0xFFFF) + " " + (char) s + (int) (char) s);
        System.out.println(Integer.toBinaryString(reverseBits(1)) + " " + reverseBits(0x0F) + " " + popcount(-1L) + popcount(0xF0F0L));
        int flags = 0;
        final int A = 1, B = 1 << 1, C = 1 << 2;
        flags |= A | C;
        flags ^= B;
        flags &= ~A;
        boolean hasB = (flags & B) != 0, hasA = (flags & A) == A;
        System.out.println(flags + " " + hasB + " " + hasA + " " + Integer.MIN_VALUE + " " + (Integer.MIN_VALUE >> 31)
                + " " + Integer.highestOneBit(1000) + " " + Integer.rotateLeft(hex, 8));
        int m = 0x80000000;
        System.out.println(m + " " + (m == Integer.MIN_VALUE) + " " + -m + " " + Math.abs(m) + " " + (m - 1) + " " + (0xFFFFFFFF == -1));
        long l = 0xFFFFFFFFL & hex;
        System.out.println(l + " " + (int) (l >> 4) + " " + (hex & 0xFFFFFFFFL) + " " + Integer.toUnsignedLong(hex));
    }
}
