package programs.stringswitch;

// Switch on String, including labels whose hash codes collide ("Aa"/"BB", "AaAa"/"BBBB"/"AaBB").
public class StringSwitch {
    static int code(String s) {
        switch (s) {
            case "Aa": return 1;
            case "BB": return 2;
            case "AaAa": return 3;
            case "BBBB": return 4;
            case "AaBB":
            case "BBAa": return 5;
            case "": return 6;
            case "hello": return 7;
            default: return -1;
        }
    }

    static String fall(String s) {
        String r = "";
        switch (s) {
            case "one":
                r += "1";
            case "two":
                r += "2";
                break;
            case "three":
                if (r.isEmpty()) {
                    r = "3";
                    break;
                }
            default:
                r += "d";
        }
        return r;
    }

    static String month(String m) {
        String lower = m.toLowerCase();
        switch (lower) {
            case "jan": case "mar": case "may": case "jul": case "aug": case "oct": case "dec":
                return "31";
            case "feb":
                return "28";
            default:
                return lower.length() == 3 ? "30" : "?";
        }
    }

    public static void main(String[] args) {
        String[] keys = {"Aa", "BB", "AaAa", "BBBB", "AaBB", "BBAa", "", "hello", "C#", "BBBb"};
        StringBuilder sb = new StringBuilder();
        for (String k : keys) sb.append(code(k)).append(',');
        System.out.println(sb);
        System.out.println(fall("one") + " " + fall("two") + " " + fall("three") + " " + fall("x"));
        System.out.println(month("JAN") + month("Feb") + month("apr") + month("June"));
        System.out.println("Aa".hashCode() == "BB".hashCode());
    }
}
