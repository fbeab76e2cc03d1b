package programs21.patternswitch;

// Pattern switches over Object: type patterns, guards, null cases, dominance order, as statements and expressions.
public class PatternSwitch {
    static String describe(Object o) {
        return switch (o) {
            case null -> "null";
            case Integer i when i > 100 -> "big int " + i;
            case Integer i -> "int " + (i + 1);
            case Long l -> "long " + Long.toHexString(l);
            case String s when s.isEmpty() -> "empty string";
            case String s when s.length() > 5 && s.startsWith("x") -> "x-string";
            case String s -> "string " + s.toUpperCase();
            case int[] arr -> "ints " + arr.length;
            case CharSequence cs -> "chars " + cs.length();
            default -> "other " + o.getClass().getSimpleName();
        };
    }

    static int statement(Object o) {
        int r = 0;
        switch (o) {
            case Double d when d.isNaN():
                r = -1;
                break;
            case Double d:
                r = (int) Math.round(d);
                break;
            case String s:
                for (char c : s.toCharArray()) r += c;
                break;
            default:
                r = 7;
        }
        return r;
    }

    public static void main(String[] args) {
        Object[] values = {null, 5, 500, 255L, "", "xylophone", "hi", new int[3], new StringBuilder("sb"), 2.5};
        for (Object v : values) System.out.println(describe(v));
        System.out.println(statement(Double.NaN) + " " + statement(2.5) + " " + statement("ab") + " " + statement('c'));
        try {
            statement(null);
        } catch (NullPointerException e) {
            System.out.println("npe");
        }
    }
}
