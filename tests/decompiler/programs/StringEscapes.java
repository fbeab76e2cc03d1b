package programs.stringescapes;

// String and char literals that must survive being written back as source: escapes, text blocks, comment markers.
public class StringEscapes {
    static final String COMMENTS = "/* not a comment */ // nor this */";
    static final String UNICODE = "\u0041\u00e9\u4e2d\ud83d\ude00";
    static final String CONTROL = "\0\1\u0002\u001b[0m\u007f\u0085\u2028\u2029\ufeff";
    static final String BACKSLASHES = "C:\\path\\u0041\\\\n";
    static final String BLOCK = """
            first line
              indented "quotes" and \"""triple\"""
            tab\tend \
            joined
            """;

    static String codes(String s) {
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < s.length(); i++) sb.append(Integer.toHexString(s.charAt(i))).append(' ');
        return sb.toString().trim();
    }

    public static void main(String[] args) {
        System.out.println(COMMENTS);
        System.out.println(codes(UNICODE) + " | " + UNICODE.codePointCount(0, UNICODE.length()));
        System.out.println(codes(CONTROL));
        System.out.println(BACKSLASHES + " " + BACKSLASHES.length());
        System.out.print(BLOCK);
        System.out.println(codes("\r\n\t\b\f\"'\\") + " " + '\uffff' + '\ud800' + "|".length());
        char[] tricky = {'*', '/', '\\', 'u', '0'};
        System.out.println(new String(tricky) + "*" + "/" + "\\" + "u0041");
        String empty = "";
        System.out.println(empty.isEmpty() + " " + "".concat("a") + " " + "abc".substring(3).length() + " " + "line1\nline2".lines().count());
    }
}
