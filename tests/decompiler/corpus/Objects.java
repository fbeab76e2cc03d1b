import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Classes, interfaces with default and static methods, inner and nested classes, generics, statics, arrays.
public class Objects {
    interface Shape {
        double area();

        default String describe() {
            return getClass().getSimpleName() + " " + Math.round(area());
        }

        static Shape unit() {
            return new Square(1);
        }
    }

    static final class Square implements Shape {
        private final double side;

        Square(double side) {
            this.side = side;
        }

        public double area() {
            return side * side;
        }
    }

    static abstract class Base {
        protected int id;
        static int created;

        Base(int id) {
            this.id = id;
            created++;
        }

        abstract String kind();

        public String toString() {
            return kind() + "#" + id;
        }
    }

    static class Derived extends Base {
        Derived() {
            this(7);
        }

        Derived(int id) {
            super(id * 2);
        }

        String kind() {
            return "derived";
        }
    }

    class Counter {
        int value;

        void add(int n) {
            value += n;
            hits += n;
        }
    }

    int hits;

    static <T extends Comparable<T>> T max(List<T> items) {
        T best = null;
        for (T item : items)
            if (best == null || item.compareTo(best) > 0)
                best = item;
        return best;
    }

    public static void main(String[] args) {
        System.out.println(Shape.unit().describe());
        System.out.println(new Square(3).area());
        Base b = new Derived();
        System.out.println(b + " " + Base.created + " " + new Derived(1));
        Objects outer = new Objects();
        Counter c = outer.new Counter();
        c.add(3);
        c.add(4);
        System.out.println(c.value + " " + outer.hits);
        List<String> names = new ArrayList<>();
        names.add("pear");
        names.add("apple");
        names.add("zucchini");
        System.out.println(max(names));
        Map<String, Integer> counts = new HashMap<>();
        for (String n : names)
            counts.put(n, n.length());
        int sum = 0;
        for (Map.Entry<String, Integer> e : counts.entrySet())
            sum += e.getValue();
        System.out.println(sum);
        int[][] grid = new int[3][4];
        grid[1][2] = 5;
        long[] longs = new long[2];
        longs[1] = 9L;
        String[][] words = new String[2][];
        words[0] = new String[] {"a", "b"};
        System.out.println(grid[1][2] + longs[1] + words[0][1] + words.length + grid[0].length);
        Object o = names;
        if (o instanceof List)
            System.out.println(((List<?>) o).size());
        Integer boxed = 42;
        int unboxed = boxed + 1;
        System.out.println(boxed + " " + unboxed + " " + Integer.valueOf(unboxed).hashCode());
    }
}
