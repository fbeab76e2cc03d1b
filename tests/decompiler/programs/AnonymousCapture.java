package programs.anonymouscapture;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

// Anonymous classes capturing locals, parameters and Outer.this, with constructor arguments and initializers.
public class AnonymousCapture {
    private int factor = 3;
    private String label = "outer";

    abstract static class Shape {
        final String name;

        Shape(String name) {
            this.name = name;
        }

        abstract double area();

        public String toString() {
            return name + "=" + area();
        }
    }

    Shape square(final double side) {
        final int f = factor;
        return new Shape("square" + f) {
            double cached;

            {
                cached = side * side;
            }

            double area() {
                return cached * f + AnonymousCapture.this.factor;
            }
        };
    }

    Runnable counter(List<String> sink) {
        int start = factor * 10;
        return new Runnable() {
            int n = start;

            public void run() {
                sink.add(label + (n++) + describe());
            }

            String describe() {
                return "/" + AnonymousCapture.this.label.length();
            }
        };
    }

    public static void main(String[] args) {
        AnonymousCapture a = new AnonymousCapture();
        System.out.println(a.square(2));
        a.factor = 5;
        System.out.println(a.square(1.5));
        List<String> sink = new ArrayList<>();
        Runnable r = a.counter(sink);
        r.run();
        a.label = "changed";
        r.run();
        System.out.println(sink);
        String suffix = "!";
        List<String> names = new ArrayList<>(List.of("bb", "a", "ccc"));
        names.sort(new Comparator<String>() {
            @Override
            public int compare(String x, String y) {
                return Integer.compare((y + suffix).length(), (x + suffix).length());
            }
        });
        System.out.println(names);
        Object o = new Object() {
            @Override
            public String toString() {
                return "anon" + suffix + names.size();
            }
        };
        System.out.println(o);
    }
}
