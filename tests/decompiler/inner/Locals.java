import java.util.ArrayList;
import java.util.List;

// Local classes declared in their method: capturing a parameter, locals of the code and Outer.this,
// made in a loop, a local record, enum and interface.
public class Locals {
    int scale = 3;

    List<String> items(int count, String prefix) {
        class Item implements Comparable<Item> {
            final int id;

            Item(int id) {
                this.id = id * scale;
            }

            String label() {
                return prefix + id;
            }

            public int compareTo(Item other) {
                return Integer.compare(other.id, id);
            }
        }
        List<Item> made = new ArrayList<>();
        for (int i = 0; i < count; i++)
            made.add(new Item(i));
        made.sort(null);
        List<String> out = new ArrayList<>();
        for (Item item : made)
            out.add(item.label());
        return out;
    }

    static String kinds(int n) {
        record Pair(String name, int size) {
            int doubled() {
                return size * 2;
            }
        }
        enum Size { SMALL, LARGE }
        interface Namer {
            String name(Pair p);
        }
        class Upper implements Namer {
            public String name(Pair p) {
                return p.name().toUpperCase() + p.doubled();
            }
        }
        Size size = n > 2 ? Size.LARGE : Size.SMALL;
        Namer namer = new Upper();
        return namer.name(new Pair(size.name(), n)) + " " + new Pair("p", n);
    }

    static String afterLocals(int n, String tag) {
        // The class captures locals of the code: it is declared once they are, and the local of
        // its type after it.
        String joined = tag + n;
        int twice = n * 2;
        class Step {
            final int at;

            Step(int at) {
                this.at = at;
            }

            String show() {
                return joined + ":" + (at + twice);
            }
        }
        Step last = null;
        StringBuilder sb = new StringBuilder();
        for (int i = 0; i < n; i++) {
            last = new Step(i);
            sb.append(last.show()).append(' ');
        }
        return sb + (last == null ? "none" : last.show());
    }

    interface Maker {
        Object make();
    }

    static Maker inAnonymous(String seed, int n) {
        // The local class is made inside an anonymous class of the method that declares it.
        class Sink {
            final String text;

            Sink(int k) {
                text = seed + k + n;
            }

            public String toString() {
                return text;
            }
        }
        return new Maker() {
            public Object make() {
                return new Sink(n * 2);
            }
        };
    }

    public static void main(String[] args) {
        System.out.println(inAnonymous("a", 3).make());
        System.out.println(afterLocals(3, "s") + " " + afterLocals(0, "z"));
        System.out.println(new Locals().items(4, "#"));
        System.out.println(kinds(1) + " " + kinds(5));
    }
}
