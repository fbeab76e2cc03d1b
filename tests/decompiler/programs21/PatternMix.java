package programs21.patternmix;

import java.util.List;

// Patterns mixed with loops, lambdas and generic records; instanceof patterns whose scope flows past negations.
public class PatternMix {
    record Pair<A, B>(A first, B second) {}

    static String classify(List<?> items) {
        StringBuilder sb = new StringBuilder();
        for (Object item : items) {
            if (!(item instanceof Pair<?, ?>(var a, var b))) {
                sb.append(item instanceof Number n ? "n" + n.intValue() : "?").append(' ');
                continue;
            }
            String part = switch (a) {
                case String s when b instanceof Integer i -> s.repeat(i);
                case String s -> s + "/" + b;
                case Integer i when i < 0 -> "neg";
                default -> String.valueOf(a) + b;
            };
            sb.append(part).append(' ');
        }
        return sb.toString().trim();
    }

    public static void main(String[] args) {
        System.out.println(classify(List.of(new Pair<>("ab", 3), new Pair<>("c", 'd'), new Pair<>(-1, 0), 4.7, "s",
                new Pair<>(2.5, true))));
        java.util.function.Function<Object, Integer> len = o -> o instanceof String s ? s.length()
                : o instanceof Pair<?, ?>(String s, var x) ? s.length() + 100 : -1;
        System.out.println(len.apply("four") + " " + len.apply(new Pair<>("xy", 1)) + " " + len.apply(3));
    }
}
