package programs.localclasses;

import java.util.ArrayList;
import java.util.List;

// Local classes, records, enums and interfaces declared inside methods, capturing effectively final locals.
public class LocalClasses {
    private final String owner = "LC";

    List<String> build(int count, String prefix) {
        int offset = count * 2;
        class Item implements Comparable<Item> {
            final int id;

            Item(int id) {
                this.id = id + offset;
            }

            String label() {
                return prefix + id + "@" + owner;
            }

            public int compareTo(Item o) {
                return Integer.compare(o.id, id);
            }
        }
        List<Item> items = new ArrayList<>();
        for (int i = 0; i < count; i++) items.add(new Item(i));
        items.sort(null);
        List<String> out = new ArrayList<>();
        for (Item it : items) out.add(it.label());
        return out;
    }

    static String shapes() {
        record Pair(String name, int size) {
            Pair {
                if (size < 0) size = -size;
            }

            int doubled() {
                return size * 2;
            }
        }
        enum Color { RED, GREEN }
        interface Namer {
            String name(Pair p);
        }
        Namer namer = p -> p.name().toUpperCase() + p.doubled();
        StringBuilder sb = new StringBuilder();
        for (Color c : Color.values()) sb.append(namer.name(new Pair(c.name().toLowerCase(), -c.ordinal() - 1))).append(' ');
        return sb + new Pair("p", -3).toString();
    }

    static int recursiveLocal(int n) {
        class Fib {
            int at(int k) {
                return k < 2 ? k : at(k - 1) + at(k - 2);
            }
        }
        return new Fib().at(n);
    }

    public static void main(String[] args) {
        System.out.println(new LocalClasses().build(4, "#"));
        System.out.println(shapes());
        System.out.println(recursiveLocal(15));
    }
}
