package programs.innerclasses;

// Inner classes: Outer.this, shadowed fields, inner of inner, outer.new, private members used across the nest.
public class InnerClasses {
    private int value = 1;
    private static int created;

    private int secret() {
        return value * 7;
    }

    class Inner {
        private int value = 10;

        class Deeper {
            int value = 100;

            int sum() {
                return value + Inner.this.value + InnerClasses.this.value + secret();
            }
        }

        int both() {
            return value + InnerClasses.this.value;
        }
    }

    static class Nested {
        private final int n;

        private Nested(int n) {
            this.n = n;
            created++;
        }

        int read(InnerClasses outer) {
            return outer.value + n + outer.secret();
        }
    }

    class Child extends Inner {
        int extra() {
            return both() * 2 + value;
        }
    }

    public static void main(String[] args) {
        InnerClasses outer = new InnerClasses();
        InnerClasses.Inner inner = outer.new Inner();
        InnerClasses.Inner.Deeper deeper = inner.new Deeper();
        System.out.println(inner.both() + " " + deeper.sum());
        outer.value = 2;
        inner.value = 20;
        System.out.println(inner.both() + " " + deeper.sum());
        Nested n1 = new Nested(5);
        Nested n2 = new Nested(6);
        System.out.println(n1.read(outer) + n2.read(new InnerClasses()) + " " + created + " " + n1.n);
        System.out.println(outer.new Child().extra());
    }
}
