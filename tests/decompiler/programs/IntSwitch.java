package programs.intswitch;

// Dense and sparse int switches with fall-through, negative labels, defaults in the middle, nested switches.
public class IntSwitch {
    static String dense(int n) {
        StringBuilder sb = new StringBuilder();
        switch (n) {
            case 0:
                sb.append("zero ");
            case 1:
                sb.append("one ");
                break;
            case 2:
            case 3:
                sb.append("few ");
                if (n == 3) break;
            case 4:
                sb.append("four ");
            default:
                sb.append("other ");
                break;
            case 6:
                sb.append("six ");
        }
        return sb.toString().trim();
    }

    static int sparse(int n) {
        switch (n) {
            case -1000000: return 1;
            case -7: return 2;
            case 100: return 3;
            case 65536: return 4;
            case Integer.MAX_VALUE: return 5;
            case Integer.MIN_VALUE: return 6;
            default: return n > 0 ? 7 : 8;
        }
    }

    static int nested(int a, int b) {
        int r = 0;
        switch (a) {
            case 1:
                switch (b) {
                    case 1: r = 11; break;
                    case 2: r = 12;
                    default: r += 100;
                }
                break;
            case 2:
                for (int i = 0; i < b; i++) {
                    switch (i) {
                        case 0: continue;
                        case 3: r += 1000; break;
                        default: r += i;
                    }
                }
                break;
        }
        return r;
    }

    static final byte B = 3;

    static String onByte(byte b) {
        switch (b) {
            case B: return "B";
            case -128: return "min";
            case 'a': return "a";
            default: return "?";
        }
    }

    public static void main(String[] args) {
        for (int i = -1; i <= 7; i++) System.out.println(i + ": " + dense(i));
        int[] probes = {-1000000, -7, 100, 65536, Integer.MAX_VALUE, Integer.MIN_VALUE, 5, -5};
        for (int p : probes) System.out.print(sparse(p));
        System.out.println();
        System.out.println(nested(1, 1) + " " + nested(1, 2) + " " + nested(1, 3) + " " + nested(2, 5) + " " + nested(3, 0));
        System.out.println(onByte((byte) 3) + onByte((byte) -128) + onByte((byte) 97) + onByte((byte) 0));
    }
}
