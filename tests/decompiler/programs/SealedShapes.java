package programs.sealedshapes;

// Sealed interfaces and classes with records, final and non-sealed subclasses, walked with instanceof patterns.
public class SealedShapes {
    sealed interface Shape permits Circle, Rect, Poly {}

    record Circle(double r) implements Shape {}

    record Rect(double w, double h) implements Shape {}

    abstract static sealed class Poly implements Shape permits Triangle, Free {
        abstract int sides();
    }

    static final class Triangle extends Poly {
        int sides() {
            return 3;
        }
    }

    static non-sealed class Free extends Poly {
        final int n;

        Free(int n) {
            this.n = n;
        }

        int sides() {
            return n;
        }
    }

    static String describe(Shape s) {
        if (s instanceof Circle c && c.r() > 10) {
            return "big circle";
        } else if (s instanceof Circle c) {
            return "circle " + Math.round(Math.PI * c.r() * c.r());
        } else if (s instanceof Rect r) {
            return r.w() == r.h() ? "square " + r.w() : "rect " + r.w() * r.h();
        } else if (!(s instanceof Poly p)) {
            return "impossible";
        } else {
            return p.sides() + "-gon" + (p instanceof Free f && f.n > 5 ? " many" : "");
        }
    }

    public static void main(String[] args) {
        Shape[] shapes = {new Circle(1), new Circle(11), new Rect(2, 2), new Rect(2, 3), new Triangle(), new Free(4),
                new Free(8) {}};
        for (Shape s : shapes) System.out.println(describe(s));
        System.out.println(Shape.class.isSealed() + " " + Poly.class.getPermittedSubclasses().length);
    }
}
