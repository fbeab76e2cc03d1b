package programs.compoundops;

// Compound assignment with implicit narrowing, on locals, fields, statics and array elements.
public class CompoundOps {
    static long total = 1;
    byte b = 10;
    short s = 300;
    char c = 'A';
    float f = 1.5f;
    int[] arr = {1, 2, 3};

    public static void main(String[] args) {
        CompoundOps o = new CompoundOps();
        o.b += 200;
        o.s *= 300;
        o.c += 2;
        o.c *= 2;
        o.f /= 3;
        o.arr[1] <<= 4;
        o.arr[2] -= o.arr[1] -= 5;
        System.out.println(o.b + " " + o.s + " " + o.c + " " + o.f + " " + java.util.Arrays.toString(o.arr));
        int x = 7;
        x += x++ + ++x;
        x ^= 0x55;
        x >>= 1;
        x >>>= 0;
        x |= 1 << 12;
        x &= ~0xF0;
        x %= 1000;
        System.out.println(x);
        total *= 31;
        total <<= 40;
        total >>>= 3;
        total -= Long.MAX_VALUE;
        System.out.println(total);
        double d = 10;
        d /= 4;
        d %= 1.0;
        d -= 1e-3;
        System.out.println(d);
        int i = 5;
        i *= 2.5;
        i += 0.9;
        long l = 3;
        l += 2.5f;
        System.out.println(i + " " + l);
        String s = "a";
        s += 1;
        s += 'c';
        s += 2.0;
        s += null;
        s += o.arr[0];
        System.out.println(s);
        int[] m = new int[3];
        int k = 0;
        m[k++] += 5;
        m[k++] += m[k - 2] * 2;
        System.out.println(java.util.Arrays.toString(m) + " " + k);
    }
}
