import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

// Anonymous classes: captured locals and parameters, Outer.this, super arguments, an initializer,
// a generic interface, one inside another, one in a static method, one extending an inner class;
// one in a static field's initializer, which javac numbers first as it comes first.
public class Anonymous {
    int base = 10;

    static final Comparator<String> FIRST = new Comparator<String>() {
        @Override
        public int compare(String a, String b) {
            return a.charAt(0) - b.charAt(0);
        }
    };

    abstract static class Named {
        final String name;

        Named(String name) {
            this.name = name;
        }

        abstract int value();
    }

    class Inner {
        final int step;

        Inner(int step) {
            this.step = step;
        }

        int next() {
            return base + step;
        }
    }

    Named named(final int times, String label) {
        final int offset = base * 2;
        return new Named(label + "!") {
            int cached;

            {
                cached = times * offset;
            }

            int value() {
                return cached + base + name.length();
            }
        };
    }

    Runnable nested(List<String> sink) {
        String prefix = "n" + base;
        return new Runnable() {
            public void run() {
                Runnable inner = new Runnable() {
                    public void run() {
                        sink.add(prefix + base);
                    }
                };
                inner.run();
            }
        };
    }

    Runnable lambdas(List<String> sink) {
        return new Runnable() {
            public void run() {
                List.of(1, 2).forEach(i -> sink.add("l" + i + base));
                List.of(3).forEach(i -> sink.add(twice(i)));
            }

            String twice(int i) {
                return "t" + i * 2;
            }
        };
    }

    Inner inner(int extra) {
        return new Inner(extra) {
            int next() {
                return super.next() * 2 + extra;
            }
        };
    }

    static Comparator<String> byLength(boolean reversed) {
        return new Comparator<String>() {
            @Override
            public int compare(String a, String b) {
                int c = Integer.compare(a.length(), b.length());
                return reversed ? -c : c;
            }
        };
    }

    public static void main(String[] args) {
        Anonymous a = new Anonymous();
        Named n = a.named(3, "x");
        System.out.println(n.name + " " + n.value());
        List<String> sink = new ArrayList<>();
        a.nested(sink).run();
        a.base = 7;
        a.nested(sink).run();
        System.out.println(sink);
        a.lambdas(sink).run();
        System.out.println(sink);
        System.out.println(a.inner(5).next());
        List<String> words = new ArrayList<>(List.of("ccc", "a", "bb"));
        words.sort(byLength(true));
        System.out.println(words);
        words.sort(FIRST);
        System.out.println(words);
        // The classes' names are the original's.
        System.out.println(FIRST.getClass().getName() + " " + n.getClass().getName() + " "
                + byLength(false).getClass().getName());
    }
}
