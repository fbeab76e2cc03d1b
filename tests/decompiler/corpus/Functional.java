import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.function.BiFunction;
import java.util.function.Function;
import java.util.function.IntBinaryOperator;
import java.util.function.Supplier;

// Lambdas capturing locals, fields and this; method references of every kind; streams.
public class Functional {
    private final String prefix;
    private int calls;

    Functional(String prefix) {
        this.prefix = prefix;
    }

    String tag(String s) {
        calls++;
        return prefix + s;
    }

    static int twice(int x) {
        return x * 2;
    }

    List<String> tagAll(List<String> items) {
        List<String> out = new ArrayList<>();
        items.forEach(item -> out.add(tag(item)));
        return out;
    }

    public static void main(String[] args) {
        Functional f = new Functional("#");
        System.out.println(f.tagAll(Arrays.asList("a", "b", "c")) + " " + f.calls);
        Function<String, Integer> length = String::length;
        Function<Integer, Integer> doubler = Functional::twice;
        System.out.println(length.andThen(doubler).apply("hello"));
        int base = 10;
        IntBinaryOperator add = (a, b) -> a + b + base;
        System.out.println(add.applyAsInt(3, 4));
        Supplier<List<String>> maker = ArrayList::new;
        List<String> made = maker.get();
        made.add("x");
        System.out.println(made);
        BiFunction<String, Integer, Character> charAt = String::charAt;
        System.out.println(charAt.apply("world", 1));
        Function<String, String> bound = f::tag;
        System.out.println(bound.apply("z") + f.calls);
        List<String> words = new ArrayList<>(Arrays.asList("pear", "fig", "banana", "kiwi"));
        words.sort(Comparator.comparing(String::length).thenComparing(Comparator.reverseOrder()));
        System.out.println(words);
        int total = words.stream().filter(w -> w.length() > 3).mapToInt(String::length).sum();
        System.out.println(total);
        Runnable r = () -> System.out.println("ran " + base);
        r.run();
        String joined = words.stream().map(w -> w.toUpperCase().charAt(0) + "").reduce("", (x, y) -> x + y);
        System.out.println(joined);
    }
}
