package programs.functionalifaces;

// Home-made functional interfaces with generics, default and static methods, lambdas and serializable lambdas.
public class FunctionalIfaces {
    @FunctionalInterface
    interface Transform<A, B> {
        B apply(A a);

        default <C> Transform<A, C> then(Transform<? super B, ? extends C> next) {
            return a -> next.apply(apply(a));
        }

        static <T> Transform<T, T> identity() {
            return t -> t;
        }
    }

    interface Predicate3 {
        boolean test(int a, int b, int c);

        default Predicate3 negate() {
            return (a, b, c) -> !test(a, b, c);
        }
    }

    interface Counter extends java.io.Serializable {
        long count(String s);
    }

    static <A, B> String describe(Transform<A, B> t, A value) {
        return value + " => " + t.apply(value);
    }

    public static void main(String[] args) {
        Transform<String, Integer> length = String::length;
        Transform<String, String> chain = length.then(n -> n * n).then(n -> "sq" + n);
        System.out.println(describe(chain, "four"));
        System.out.println(describe(Transform.<Double>identity(), -0.0));
        Predicate3 ordered = (a, b, c) -> a <= b && b <= c;
        System.out.println(ordered.test(1, 2, 3) + " " + ordered.negate().test(1, 2, 3) + " " + ordered.test(3, 2, 1));
        Counter vowels = s -> s.chars().filter(ch -> "aeiou".indexOf(ch) >= 0).count();
        System.out.println(vowels.count("functional interface"));
        Transform<Integer, Transform<Integer, Integer>> curried = a -> b -> a - b;
        System.out.println(curried.apply(10).apply(3));
        Runnable r = () -> System.out.println("ran");
        r.run();
        java.util.function.ToIntFunction<String> parse = Integer::parseInt;
        java.util.function.ObjIntConsumer<StringBuilder> rep = (sb, n) -> sb.append(String.valueOf(n).repeat(n));
        StringBuilder sb = new StringBuilder();
        rep.accept(sb, parse.applyAsInt("3"));
        System.out.println(sb);
    }
}
