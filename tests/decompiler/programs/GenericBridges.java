package programs.genericbridges;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.function.Supplier;

// Bridge methods from generic overriding and covariant returns, called through raw, erased and precise types.
public class GenericBridges {
    interface Source<T> {
        T next();
    }

    static class Counter implements Source<Integer>, Supplier<Integer> {
        private int n;

        @Override
        public Integer next() {
            return ++n;
        }

        @Override
        public Integer get() {
            return n * 100;
        }
    }

    static class Animal implements Comparable<Animal> {
        final String name;

        Animal(String name) {
            this.name = name;
        }

        Animal copy() {
            return new Animal(name + "'");
        }

        @Override
        public int compareTo(Animal o) {
            return name.compareTo(o.name);
        }

        @Override
        public String toString() {
            return name;
        }
    }

    static final class Dog extends Animal {
        Dog(String name) {
            super(name);
        }

        @Override
        Dog copy() {
            return new Dog("dog-" + name);
        }
    }

    abstract static class Processor<I, O> {
        abstract O process(I in);

        List<O> all(List<? extends I> ins) {
            List<O> out = new ArrayList<>();
            for (I i : ins) out.add(process(i));
            return out;
        }
    }

    static final class Lengths extends Processor<CharSequence, Integer> {
        @Override
        Integer process(CharSequence in) {
            return in.length();
        }
    }

    @SuppressWarnings({"rawtypes", "unchecked"})
    public static void main(String[] args) {
        Counter c = new Counter();
        Source<Integer> s = c;
        Source raw = c;
        Supplier<Integer> sup = c;
        System.out.println(c.next() + s.next() + " " + raw.next() + " " + sup.get());
        Animal a = new Dog("rex");
        Animal copy = a.copy();
        Dog d = new Dog("fido").copy();
        System.out.println(copy + " " + d + " " + (copy instanceof Dog));
        List<Animal> zoo = new ArrayList<>(List.of(new Animal("zebra"), new Dog("ace"), new Animal("moose")));
        Collections.sort(zoo);
        Comparable<Animal> cmp = zoo.get(0);
        System.out.println(zoo + " " + cmp.compareTo(zoo.get(1)));
        Processor<CharSequence, Integer> p = new Lengths();
        System.out.println(p.all(List.of("ab", new StringBuilder("xyz"), "")));
        try {
            ((Comparable) a).compareTo("string");
        } catch (ClassCastException e) {
            System.out.println("bridge cast");
        }
    }
}
