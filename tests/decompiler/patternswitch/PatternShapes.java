// Pattern switches as javac 21 and later writes them: a loop around invokedynamic typeSwitch (or
// enumSwitch) that a guard that does not hold goes round again, past its case.
public class PatternShapes {
    enum Suit { HEARTS, SPADES, CLUBS }

    static String kind(Object o) {
        return switch (o) {
            case null -> "null";
            case Integer i when i > 10 && i < 100 -> "mid " + i;
            case Integer i when i < 0 || i == 5 -> "odd " + -i;
            case Integer i -> "int " + i;
            case String s when s.isEmpty() -> "empty";
            case CharSequence cs -> "chars " + cs.length();
            case Suit.SPADES -> "spades";
            case Suit s -> "suit " + s.ordinal();
            case int[] a when a.length > 1 -> "ints " + a[1];
            default -> "other";
        };
    }

    static int statement(Object o, int base) {
        int r = base;
        switch (o) {
            case Long l when l > 3:
                r += 3;
                break;
            case Long l:
                r -= (int) (long) l;
                break;
            case String s:
                for (int k = 0; k < s.length(); k++) r += s.charAt(k) == 'a' ? 1 : 0;
                break;
            case null, default:
                r = -r;
        }
        return r;
    }

    static String strings(String s) {
        return switch (s) {
            case "a", "b" -> "ab";
            case String t when t.length() > 3 -> "long " + t.length();
            case String t -> "short " + t;
        };
    }

    static int suits(Suit s) {
        return switch (s) {
            case HEARTS -> 1;
            case Suit t when t.ordinal() > 1 -> 10 + t.ordinal();
            case Suit t -> -1;
        };
    }

    static int boxed(Integer n) {
        switch (n) {
            case 1 -> {
                return 100;
            }
            case Integer i when i > 5 -> {
                return i * 2;
            }
            default -> {
                return 0;
            }
        }
    }

    static int loop(Object[] items) {
        int n = 0;
        outer:
        for (Object item : items) {
            switch (item) {
                case String s when s.equals("stop"):
                    break outer;
                case String s:
                    continue;
                case Integer i:
                    n += i;
                    break;
                default:
                    n++;
            }
            n *= 2;
        }
        return n;
    }

    static String nested(Object a, int k) {
        String r = switch (k) {
            case 0 -> switch (a) {
                case String s -> s;
                default -> "?";
            };
            default -> {
                String t = switch (a) {
                    case Integer i when i > k -> "big";
                    case Integer i -> "small" + switch (i) { case 1 -> "!"; default -> "."; };
                    default -> "none";
                };
                yield t + k;
            }
        };
        java.util.function.Supplier<String> later = switch (a) {
            case String s -> () -> s + s;
            default -> () -> "x";
        };
        return r + later.get();
    }

    public static void main(String[] args) {
        Object[] values = {null, 50, -3, 5, 7, "", "abc", new StringBuilder("xy"), Suit.SPADES, Suit.CLUBS,
            new int[] {1, 2}, new int[] {1}, 2.5};
        for (Object v : values) System.out.println(kind(v) + " " + statement(v, 4));
        System.out.println(statement(9L, 1) + " " + statement(2L, 1) + " " + statement("banana", 0));
        for (String s : new String[] {"a", "b", "abcd", "xy"}) System.out.println(strings(s));
        for (Suit s : Suit.values()) System.out.println(suits(s));
        System.out.println(boxed(1) + " " + boxed(9) + " " + boxed(3));
        System.out.println(loop(new Object[] {1, "x", 2, 3.0, "stop", 5}) + " " + loop(new Object[] {4}));
        System.out.println(nested("s", 0) + nested(3, 0) + nested(9, 2) + nested(1, 5) + nested(2.0, 1));
        try {
            boxed(null);
        } catch (NullPointerException e) {
            System.out.println("npe");
        }
    }
}
