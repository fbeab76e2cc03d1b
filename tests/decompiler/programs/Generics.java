package programs.generics;

import java.util.ArrayList;
import java.util.Collection;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.function.Function;

// Generic classes and methods: bounded and recursive type parameters, wildcards, bridges, generic arrays.
public class Generics {
    static class Box<T extends Comparable<? super T>> implements Comparable<Box<T>> {
        private final T value;

        Box(T value) {
            this.value = value;
        }

        T get() {
            return value;
        }

        public int compareTo(Box<T> o) {
            return value.compareTo(o.value);
        }

        <R extends Comparable<? super R>> Box<R> map(Function<? super T, ? extends R> f) {
            return new Box<>(f.apply(value));
        }
    }

    static <T extends Comparable<? super T>> T max(Collection<? extends T> items) {
        T best = null;
        for (T t : items) if (best == null || t.compareTo(best) > 0) best = t;
        return best;
    }

    static double sum(List<? extends Number> nums) {
        double s = 0;
        for (Number n : nums) s += n.doubleValue();
        return s;
    }

    static void fill(List<? super Integer> sink, int n) {
        for (int i = 0; i < n; i++) sink.add(i * i);
    }

    static <K, V extends Comparable<V>> Map<V, List<K>> invert(Map<K, V> m) {
        Map<V, List<K>> out = new TreeMap<>();
        for (Map.Entry<K, V> e : m.entrySet()) out.computeIfAbsent(e.getValue(), v -> new ArrayList<>()).add(e.getKey());
        return out;
    }

    @SuppressWarnings("unchecked")
    static <T> T[] pair(T a, T b) {
        T[] arr = (T[]) new Object[2];
        arr[0] = a;
        arr[1] = b;
        return arr;
    }

    static class Node<N extends Node<N>> {
        final List<N> children = new ArrayList<>();

        @SuppressWarnings("unchecked")
        N add(N child) {
            children.add(child);
            return (N) this;
        }
    }

    static final class Tree extends Node<Tree> {
        final String name;

        Tree(String name) {
            this.name = name;
        }

        int size() {
            int s = 1;
            for (Tree t : children) s += t.size();
            return s;
        }
    }

    public static void main(String[] args) {
        List<Box<String>> boxes = new ArrayList<>(List.of(new Box<>("pear"), new Box<>("apple"), new Box<>("zed")));
        boxes.sort(Comparator.naturalOrder());
        System.out.println(boxes.get(0).get() + " " + max(List.of(3, 9, 2)) + " " + boxes.get(2).map(String::length).get());
        List<Number> nums = new ArrayList<>();
        fill(nums, 5);
        nums.add(0.5);
        System.out.println(nums + " " + sum(nums));
        Map<String, Integer> m = new TreeMap<>(Map.of("a", 1, "b", 2, "c", 1));
        System.out.println(invert(m));
        Object[] p = Generics.<Object>pair("x", 2);
        System.out.println(p.length + " " + p[0] + p[1]);
        Tree root = new Tree("root").add(new Tree("a").add(new Tree("b"))).add(new Tree("c"));
        System.out.println(root.size() + " " + root.children.get(0).name);
    }
}
