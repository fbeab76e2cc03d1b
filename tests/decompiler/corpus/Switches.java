// switch on int, char, String (with a hash collision) and enum, with fallthrough and default.
public class Switches {
    enum Color { RED, GREEN, BLUE }

    static String ofInt(int n) {
        String r;
        switch (n) {
        case 1:
            r = "one";
            break;
        case 2:
        case 3:
            r = "two or three";
            break;
        case 100:
            r = "hundred";
        case 101:
            r = "fell";
            break;
        default:
            r = "other";
        }
        return r;
    }

    static int ofChar(char c) {
        switch (c) {
        case 'a': return 1;
        case 'z': return 26;
        case '\n': return -1;
        default: return 0;
        }
    }

    static int ofString(String s) {
        switch (s) {
        case "Aa": return 1;
        case "BB": return 2;
        case "hello": return 3;
        default: return -1;
        }
    }

    static String ofEnum(Color c) {
        switch (c) {
        case RED: return "r";
        case BLUE: return "b";
        default: return "?";
        }
    }

    public static void main(String[] args) {
        for (int n : new int[] {1, 2, 3, 100, 101, 7})
            System.out.println(ofInt(n));
        System.out.println(ofChar('a') + ofChar('z') * 10 + ofChar('\n') + ofChar('q'));
        for (String s : new String[] {"Aa", "BB", "hello", "x"})
            System.out.println(ofString(s));
        for (Color c : Color.values())
            System.out.println(ofEnum(c) + c.ordinal() + c.name());
    }
}
