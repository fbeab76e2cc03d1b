package programs.lambdas;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.function.BiFunction;
import java.util.function.Function;
import java.util.function.IntBinaryOperator;
import java.util.function.IntFunction;
import java.util.function.Supplier;
import java.util.function.UnaryOperator;
import java.util.stream.Collectors;
import java.util.stream.IntStream;

// Lambdas capturing locals, parameters and this; method references of every kind; lambdas returning lambdas.
public class Lambdas {
    private final String tag;

    Lambdas(String tag) {
        this.tag = tag;
    }

    String tagged(String s) {
        return tag + ":" + s;
    }

    static int twice(int x) {
        return 2 * x;
    }

    Function<String, String> tagger() {
        return s -> tag + "[" + s + "]";
    }

    static Function<Integer, Function<Integer, Integer>> adder() {
        return a -> b -> a + b;
    }

    public static void main(String[] args) {
        int base = 10;
        IntBinaryOperator op = (a, b) -> a * base + b;
        System.out.println(op.applyAsInt(3, 4));
        Lambdas l = new Lambdas("L");
        Function<String, String> bound = l::tagged;
        BiFunction<Lambdas, String, String> unbound = Lambdas::tagged;
        Function<Integer, Integer> stat = Lambdas::twice;
        Supplier<List<String>> ctor = ArrayList::new;
        IntFunction<int[]> arr = int[]::new;
        Function<String, Lambdas> ctor1 = Lambdas::new;
        System.out.println(bound.apply("x") + unbound.apply(l, "y") + stat.apply(21) + ctor.get().size()
                + arr.apply(3).length + ctor1.apply("N").tagger().apply("z"));
        System.out.println(adder().apply(5).apply(6));
        UnaryOperator<String> upper = String::toUpperCase;
        Function<String, Integer> len = upper.andThen(String::length);
        System.out.println(len.apply("abc") + upper.apply("q"));
        List<String> words = new ArrayList<>(List.of("delta", "alpha", "charlie", "bravo"));
        words.sort(Comparator.comparing(String::length).thenComparing(Comparator.reverseOrder()));
        System.out.println(words);
        String joined = IntStream.rangeClosed(1, 6).filter(i -> i % 2 == 1).mapToObj(i -> "#" + i * base)
                .collect(Collectors.joining(",", "{", "}"));
        System.out.println(joined);
        Runnable[] rs = new Runnable[3];
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < rs.length; i++) {
            final int k = i;
            rs[i] = () -> sb.append(k * k).append(';');
        }
        for (Runnable r : rs) r.run();
        System.out.println(sb);
        Supplier<Supplier<String>> nested = () -> () -> l.tag + base;
        System.out.println(nested.get().get());
    }
}
