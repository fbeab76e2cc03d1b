package programs.records;

import java.util.List;
import java.util.Objects;

// Records: compact and canonical constructors, static members, overridden accessors, nested and generic records.
public class Records {
    record Point(int x, int y) {
        static final Point ORIGIN = new Point(0, 0);

        Point {
            if (x < 0) throw new IllegalArgumentException("x<0");
        }

        Point(int both) {
            this(both, both);
        }

        double dist() {
            return Math.sqrt(x * x + y * y);
        }

        static Point of(String s) {
            String[] parts = s.split(",");
            return new Point(Integer.parseInt(parts[0].trim()), Integer.parseInt(parts[1].trim()));
        }
    }

    record Named<T>(String name, T value) {
        Named(String name, T value) {
            this.name = Objects.requireNonNull(name);
            this.value = value;
        }

        @Override
        public String name() {
            return name.toUpperCase();
        }
    }

    record Line(Point from, Point to) implements Comparable<Line> {
        double length() {
            int dx = to.x() - from.x(), dy = to.y() - from.y();
            return Math.hypot(dx, dy);
        }

        public int compareTo(Line o) {
            return Double.compare(length(), o.length());
        }
    }

    record Empty() {}

    public static void main(String[] args) {
        Point p = Point.of(" 3, 4");
        System.out.println(p + " " + p.dist() + " " + new Point(2) + " " + Point.ORIGIN.equals(new Point(0)));
        System.out.println(p.hashCode() == new Point(3, 4).hashCode());
        Named<List<Integer>> n = new Named<>("list", List.of(1, 2));
        System.out.println(n + " " + n.name() + " " + n.value().size());
        Line a = new Line(Point.ORIGIN, p), b = new Line(new Point(1), new Point(2, 9));
        System.out.println(a.compareTo(b) + " " + a + " " + b.length());
        System.out.println(new Empty() + " " + new Empty().equals(new Empty()));
        try {
            new Point(-1, 0);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage());
        }
        try {
            new Named<>(null, 1);
        } catch (NullPointerException e) {
            System.out.println("npe");
        }
    }
}
