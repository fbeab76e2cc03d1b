package programs21.recordpatterns;

// Record patterns nested inside switch and instanceof, with var, generics and guards.
public class RecordPatterns {
    record Point(int x, int y) {}

    record Line(Point from, Point to) {}

    record Box<T>(T content) {}

    sealed interface Expr permits Num, Add, Mul, Neg {}

    record Num(int value) implements Expr {}

    record Add(Expr left, Expr right) implements Expr {}

    record Mul(Expr left, Expr right) implements Expr {}

    record Neg(Expr inner) implements Expr {}

    static int eval(Expr e) {
        return switch (e) {
            case Num(var v) -> v;
            case Add(Num(int a), Num(int b)) -> a + b;
            case Add(var l, var r) -> eval(l) + eval(r);
            case Mul(Num(int z), var ignored) when z == 0 -> 0;
            case Mul(var l, var r) -> eval(l) * eval(r);
            case Neg(Neg(var inner)) -> eval(inner);
            case Neg(var inner) -> -eval(inner);
        };
    }

    static String show(Object o) {
        if (o instanceof Line(Point(var x1, var y1), Point(int x2, int y2)) && x1 == x2) {
            return "vertical " + Math.abs(y2 - y1);
        }
        if (o instanceof Line(Point a, Point b)) {
            return "line " + a + "->" + b;
        }
        if (o instanceof Box<?>(String s)) {
            return "box of string " + s.length();
        }
        if (o instanceof Box<?>(Box<?>(var inner))) {
            return "nested box " + inner;
        }
        return "unknown";
    }

    public static void main(String[] args) {
        Expr e = new Add(new Mul(new Num(3), new Num(4)), new Neg(new Neg(new Num(5))));
        System.out.println(eval(e) + " " + eval(new Add(new Num(1), new Num(2))) + " " + eval(new Mul(new Num(0), e))
                + " " + eval(new Neg(new Num(9))));
        System.out.println(show(new Line(new Point(1, 2), new Point(1, 7))));
        System.out.println(show(new Line(new Point(0, 0), new Point(3, 4))));
        System.out.println(show(new Box<>("hello")) + "; " + show(new Box<>(new Box<>(42))) + "; " + show(new Box<>(1)));
    }
}
