package programs.enumswitch;

// Switch statements on enums (from this class and from the JDK), enums with constant bodies.
public class EnumSwitch {
    enum Op {
        ADD("+") {
            int apply(int a, int b) { return a + b; }
        },
        SUB("-") {
            int apply(int a, int b) { return a - b; }
        },
        MUL("*") {
            int apply(int a, int b) { return a * b; }
            @Override boolean commutes() { return true; }
        },
        DIV("/") {
            int apply(int a, int b) { return b == 0 ? 0 : a / b; }
        };

        final String symbol;

        Op(String symbol) {
            this.symbol = symbol;
        }

        abstract int apply(int a, int b);

        boolean commutes() {
            return this == ADD;
        }
    }

    static int priority(Op op) {
        switch (op) {
            case MUL:
            case DIV:
                return 2;
            case ADD:
                return 1;
            default:
                return 0;
        }
    }

    static String day(java.time.DayOfWeek d) {
        switch (d) {
            case SATURDAY:
            case SUNDAY:
                return "weekend";
            case FRIDAY:
                return "almost";
        }
        return "work";
    }

    public static void main(String[] args) {
        for (Op op : Op.values()) {
            System.out.println(op + " " + op.symbol + " " + op.apply(12, 4) + " " + priority(op) + " " + op.commutes()
                    + " " + op.ordinal() + " " + Op.valueOf(op.name()).symbol);
        }
        for (java.time.DayOfWeek d : java.time.DayOfWeek.values()) System.out.print(day(d) + " ");
        System.out.println();
        java.util.EnumMap<Op, Integer> m = new java.util.EnumMap<>(Op.class);
        for (Op op : Op.values()) m.merge(priority(op) > 1 ? Op.MUL : Op.ADD, op.apply(7, 2), Integer::sum);
        System.out.println(m);
        System.out.println(java.util.EnumSet.range(Op.SUB, Op.DIV));
    }
}
