package programs.switchexpr;

// Switch expressions: arrows, yield from blocks, on int, String and enum, nested inside expressions.
public class SwitchExpr {
    enum Level { LOW, MID, HIGH }

    static int weight(Level l) {
        return switch (l) {
            case LOW -> 1;
            case MID -> {
                int w = 5;
                for (int i = 0; i < 3; i++) w += i;
                yield w;
            }
            case HIGH -> 100;
        };
    }

    static String name(int n) {
        String s = switch (n) {
            case 1, 2, 3 -> "small";
            case 10 -> "ten";
            default -> {
                if (n < 0) yield "negative";
                yield n > 1000 ? "huge" : "medium";
            }
        };
        return s + ":" + switch (s.length()) {
            case 5 -> 'a';
            case 3 -> 'b';
            default -> 'z';
        };
    }

    static long old(String key) {
        long v = switch (key) {
            case "Aa":
            case "x":
                yield 1L;
            case "BB":
                yield 2L;
            default:
                try {
                    yield Long.parseLong(key);
                } catch (NumberFormatException e) {
                    yield -1L;
                }
        };
        return v * 10;
    }

    public static void main(String[] args) {
        int total = 0;
        for (Level l : Level.values()) total += weight(l) * (l.ordinal() + 1);
        System.out.println(total);
        for (int n : new int[] {1, 3, 10, -4, 50, 5000}) System.out.print(name(n) + " ");
        System.out.println();
        System.out.println(old("Aa") + old("BB") + old("x") + old("42") + old("nope"));
        boolean flag = switch (Level.valueOf("MID")) { case LOW, HIGH -> false; case MID -> true; };
        System.out.println(flag);
    }
}
