package programs8.builderconcat;

// String concatenation as a Java 8 class file writes it, with StringBuilder: every operand type,
// constants, nulls, chars, +=, concatenation inside loops and inside other concatenations.
public class BuilderConcat {
    static final String K = "const";
    static final int N = 7;

    public static void main(String[] args) {
        int i = 3;
        long l = -1L << 40;
        double d = 1.0 / 3;
        float f = -0.0f;
        char c = 'z';
        boolean b = i > 2;
        Object o = null;
        String s = null;
        char[] chars = {'a', 'b'};
        System.out.println("i" + i + l + d + f + c + b + o + s + K + N);
        System.out.println(i + c + "|" + c + i + "|" + (i + c) + chars.length + (char) (c - 1));
        String acc = "";
        for (int k = 0; k < 4; k++) acc += k + "" + (k % 2 == 0 ? 'e' : 'o');
        acc += 1.5f;
        acc += null;
        System.out.println(acc);
        StringBuilder sb = new StringBuilder("sb");
        sb.append(i).append("-" + c + i);
        System.out.println(sb + "/" + sb.length() + "/" + ("x" + ("y" + i) + "z").length());
        String t = "pre" + K + N + "post";
        System.out.println(t == ("pre" + K + N + "post") ? "folded" : "built");
        System.out.println("tag\u0001" + i + '\u0002' + "\\u0041" + "\t" + "*/");
    }
}
