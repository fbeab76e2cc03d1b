package programs.chararith;

// char arithmetic: ciphers, promotions in expressions, compound assignment on chars, char constants and escapes.
public class CharArith {
    static final char FIRST = 'a';
    static final char LAST = FIRST + 25;

    static String caesar(String s, int shift) {
        char[] out = new char[s.length()];
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= 'a' && c <= 'z') out[i] = (char) ('a' + (c - 'a' + shift + 26) % 26);
            else if (c >= 'A' && c <= 'Z') out[i] = (char) ('A' + (c - 'A' + shift + 26) % 26);
            else out[i] = c;
        }
        return new String(out);
    }

    static int digits(String s) {
        int v = 0;
        for (char c : s.toCharArray()) v = v * 10 + c - '0';
        return v;
    }

    public static void main(String[] args) {
        System.out.println(caesar("Hello, World!", 3) + " " + caesar(caesar("Zebra-xyz", 5), -5));
        System.out.println(digits("90210") + digits("7"));
        char c = 'x';
        c += 2;
        c -= 'a' - 'A';
        char d = c++;
        int sum = c + d;
        System.out.println(c + " " + d + " " + sum + " " + (char) sum + " " + (c > d) + " " + LAST + (int) LAST);
        char max = Character.MAX_VALUE, min = Character.MIN_VALUE;
        max++;
        System.out.println((int) max + " " + (int) min + " " + (int) (char) (min - 1) + " " + (max == min));
        char[] escapes = {'\n', '\t', '\0', '\\', '\'', '"', '\u0001', '\u007f', '\u2603', '\r', '\b', '\f'};
        StringBuilder sb = new StringBuilder();
        for (char e : escapes) sb.append((int) e).append(',');
        System.out.println(sb);
        System.out.println("snow\u2603man".length() + " " + "tab\there".indexOf('\t') + " " + ('a' + 'b') + " " + (char) ('a' + 'b' - 'a'));
        String alphabet = "";
        for (char k = 'z'; k >= 'a'; k -= 5) alphabet += k;
        System.out.println(alphabet + Character.getNumericValue('8') + Character.toChars(0x1F600).length);
    }
}
