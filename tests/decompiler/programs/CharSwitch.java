package programs.charswitch;

// Switch on char inside a small tokenizer, with char arithmetic.
public class CharSwitch {
    static String tokenize(String text) {
        StringBuilder out = new StringBuilder();
        int depth = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '(':
                case '[':
                    depth++;
                    out.append('<').append(depth);
                    break;
                case ')':
                case ']':
                    out.append(depth--).append('>');
                    break;
                case ' ':
                case '\t':
                    break;
                case '\\':
                    out.append("BS");
                    break;
                case '\'':
                    out.append("Q");
                    break;
                case '\u00e9':
                    out.append("e-acute");
                    break;
                default:
                    if (c >= '0' && c <= '9') {
                        out.append((char) ('a' + (c - '0')));
                    } else if (Character.isLetter(c)) {
                        out.append(Character.toUpperCase(c));
                    } else {
                        out.append('#').append((int) c);
                    }
            }
        }
        return out.toString();
    }

    static int value(char hex) {
        switch (Character.toLowerCase(hex)) {
            case 'a': case 'b': case 'c': case 'd': case 'e': case 'f':
                return hex - (hex >= 'a' ? 'a' : 'A') + 10;
            default:
                return hex >= '0' && hex <= '9' ? hex - '0' : -1;
        }
    }

    public static void main(String[] args) {
        System.out.println(tokenize("(a 1[b\t2])\\'\u00e9+"));
        int sum = 0;
        for (char c : "09afAFxz".toCharArray()) sum = sum * 3 + value(c);
        System.out.println(sum);
        char c = 'a';
        c += 25;
        char d = (char) (c - 1);
        System.out.println(c + "" + d + (char) (c + 1) + (c + 1) + (int) '\uffff' + (char) 65);
    }
}
