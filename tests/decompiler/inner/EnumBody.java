// Enum constants with bodies implementing the enum's abstract method.
public enum EnumBody {
    PLUS("+") {
        int apply(int a, int b) {
            return a + b;
        }
    },
    TIMES("*") {
        int apply(int a, int b) {
            return a * b;
        }

        @Override
        public String toString() {
            return "times";
        }
    };

    final String symbol;

    EnumBody(String symbol) {
        this.symbol = symbol;
    }

    abstract int apply(int a, int b);

    public static void main(String[] args) {
        for (EnumBody op : values())
            System.out.println(op + " " + op.symbol + " " + op.apply(6, 7));
    }
}
