package programs.objectmodel;

import java.util.HashSet;
import java.util.Objects;
import java.util.Set;

// equals/hashCode/clone/toString written by hand, abstract classes, interfaces, instanceof patterns and overloading.
public class ObjectModel {
    abstract static class Money implements Comparable<Money>, Cloneable {
        protected long cents;

        Money(long cents) {
            this.cents = cents;
        }

        abstract String currency();

        @Override
        public boolean equals(Object o) {
            if (this == o) return true;
            if (!(o instanceof Money m) || !currency().equals(m.currency())) return false;
            return cents == m.cents;
        }

        @Override
        public int hashCode() {
            return Objects.hash(cents, currency());
        }

        @Override
        public String toString() {
            return String.format("%d.%02d %s", cents / 100, Math.abs(cents % 100), currency());
        }

        @Override
        public int compareTo(Money o) {
            int c = currency().compareTo(o.currency());
            return c != 0 ? c : Long.compare(cents, o.cents);
        }

        @Override
        protected Money clone() {
            try {
                return (Money) super.clone();
            } catch (CloneNotSupportedException e) {
                throw new AssertionError(e);
            }
        }
    }

    static final class Euro extends Money {
        Euro(long cents) {
            super(cents);
        }

        String currency() {
            return "EUR";
        }
    }

    static final class Yen extends Money {
        Yen(long units) {
            super(units * 100);
        }

        String currency() {
            return "JPY";
        }
    }

    static String kind(Object o) {
        return "object";
    }

    static String kind(Money m) {
        return "money";
    }

    static String kind(Euro e) {
        return "euro";
    }

    public static void main(String[] args) {
        Money a = new Euro(1050), b = new Euro(1050), c = new Yen(3), d = new Euro(-205);
        System.out.println(a.equals(b) + " " + a.equals(c) + " " + (a.hashCode() == b.hashCode()) + " " + a + " " + c + " " + d);
        Set<Money> set = new HashSet<>();
        set.add(a);
        set.add(b);
        set.add(c);
        Money copy = a.clone();
        copy.cents += 1;
        System.out.println(set.size() + " " + copy + " " + a + " " + (copy.getClass() == a.getClass()) + " " + copy.compareTo(a));
        Object o = a;
        System.out.println(kind(o) + " " + kind(a) + " " + kind((Euro) a) + " " + kind(null == o ? null : c));
        System.out.println(a.compareTo(c) + " " + c.compareTo(d) + " " + d.compareTo(a));
    }
}
