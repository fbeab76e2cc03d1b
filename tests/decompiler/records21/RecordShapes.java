// Record patterns in instanceof, as JDK 25's javac writes them for release 21 (compiled with
// javac --release 21 -g into the class files beside this file; RecordPatternsTest reads those).
public class RecordShapes {
    record Point(int x, int y) {}

    record Line(Point from, Point to) {}

    record Box<T>(T content) {}

    record Named(String name, double weight, long id) {}

    static String nested(Object o) {
        if (o instanceof Line(Point(var x1, var y1), Point(int x2, int y2)) && x1 == x2) {
            return "vertical " + (y2 - y1);
        }
        return o instanceof Line(Point a, Point b) ? "line " + a + b : "other";
    }

    static int negated(Object o) {
        if (!(o instanceof Point(int x, int y))) {
            return -1;
        }
        return x * x + y * y;
    }

    static String primitives(Object o) {
        return o instanceof Named(String n, double w, long id) && w > 1.5 ? n + "#" + id : "light";
    }

    static int loop(Object o) {
        int steps = 0;
        while (o instanceof Box<?>(Box<?>(Object inner))) {
            o = inner;
            steps++;
        }
        return steps;
    }

    public static void main(String[] args) {
        Object[] values = {new Line(new Point(1, 2), new Point(1, 7)), new Line(null, new Point(3, 4)), new Point(3, 3),
                new Named("lead", 11.3, 82L), new Named("air", 0.1, 1L), new Box<>(new Box<>(new Box<>(new Box<>(null)))),
                new Box<>(null), "x", null};
        for (Object v : values) {
            System.out.println(nested(v) + " " + negated(v) + " " + primitives(v) + " " + loop(v));
        }
    }
}
