package programs.stringconcat;

// String concatenation of every operand type, with constants folded in, control characters and nulls.
public class StringConcat {
    static final String PREFIX = "pre";
    static final int NUM = 42;
    static final char SEP = '|';

    String name = "obj";

    @Override
    public String toString() {
        return "StringConcat(" + name + ")";
    }

    public static void main(String[] args) {
        int i = 7;
        long l = -3000000000L;
        double d = 0.1 + 0.2;
        float f = 1.0f / 3;
        char c = 'x';
        boolean b = i > 3;
        Object nothing = null;
        String nul = null;
        short sh = -2;
        byte by = 0x7f;
        System.out.println("i=" + i + " l=" + l + " d=" + d + " f=" + f + " c=" + c + " b=" + b);
        System.out.println(nothing + "/" + nul + "/" + sh + "/" + by + SEP + PREFIX + NUM);
        System.out.println(1 + 2 + "3" + 4 + 5);
        System.out.println(c + 1 + "" + (char) (c + 1) + c);
        System.out.println("tag\u0001mid\u0002end" + i + "\u0001" + c);
        System.out.println("" + new StringConcat() + new int[0].length + args.length);
        String s = "";
        for (int k = 0; k < 5; k++) {
            s += k % 2 == 0 ? k : "-";
            s = s + SEP;
        }
        System.out.println(s);
        String multi = "a" + i + "b" + l + "c" + d + "d" + f + "e" + c + "f" + b + "g" + sh + "h" + by + "i"
                + nul + "j" + nothing + "k" + PREFIX + "l" + NUM + "m" + SEP + "n" + i * 2 + "o" + (i + l);
        System.out.println(multi);
        char[] chars = {'h', 'i'};
        System.out.println(String.valueOf(chars) + chars.length + "\t\"quoted\"\\" + '\'' + '\n' + "end");
        System.out.println(PREFIX + SEP + NUM + (PREFIX + NUM).length());
    }
}
