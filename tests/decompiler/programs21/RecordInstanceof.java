package programs21.recordinstanceof;

// Record patterns in instanceof: nested, primitive, generic and var components, negated with an
// early return, in && chains, ternaries and loop conditions; a null component against a type
// pattern that takes any value and against a nested record pattern.
public class RecordInstanceof {
    record Point(int x, int y) {}

    record Line(Point from, Point to) {}

    record Box<T>(T content) {}

    record Named(String name, double weight, long id) {}

    static String describe(Object o) {
        if (o instanceof Line(Point(var x1, var y1), Point(int x2, int y2)) && x1 == x2) {
            return "vertical " + Math.abs(y2 - y1);
        }
        if (o instanceof Line(Point a, Point b)) {
            return "line " + a + "->" + b;
        }
        if (o instanceof Box<?>(Box<?>(String s))) {
            return "boxed string " + s;
        }
        if (o instanceof Box<?>(var inner) && inner != null) {
            return "box of " + inner;
        }
        return "other";
    }

    static int norm(Object o) {
        if (!(o instanceof Point(int x, int y))) {
            return -1;
        }
        return x * x + y * y;
    }

    static String weigh(Object o) {
        return o instanceof Named(String n, double w, long id) && w > 1.5 ? n + "#" + id : "light";
    }

    static int walk(Object o) {
        int steps = 0;
        while (o instanceof Box<?>(Object inner)) {
            o = inner;
            steps++;
        }
        return steps;
    }

    static boolean diagonal(Object o) {
        return o instanceof Point(int x, int y) && x == y;
    }

    public static void main(String[] args) {
        Object[] values = {new Line(new Point(1, 2), new Point(1, 7)), new Line(new Point(0, 0), new Point(3, 4)),
                new Line(null, new Point(1, 1)), new Box<>(new Box<>("s")), new Box<>(new Box<>(3)), new Box<>(null),
                new Point(3, 3), new Point(2, -1), new Named("lead", 11.3, 82L), new Named("air", 0.1, 1L),
                new Box<>(new Box<>(new Box<>(null))), "x", null};
        for (Object v : values) {
            System.out.println(describe(v) + " " + norm(v) + " " + weigh(v) + " " + walk(v) + " " + diagonal(v));
        }
    }
}
