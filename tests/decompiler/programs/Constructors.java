package programs.constructors;

// Constructor chains with computed arguments, super calls with expressions, field hiding and super.method().
public class Constructors {
    static class Account {
        private static int nextId = 100;
        protected final int id;
        protected long balance;
        String kind = "account";

        Account(long opening) {
            this(nextId++, opening > 0 ? opening : 0);
        }

        private Account(int id, long balance) {
            this.id = id;
            this.balance = balance;
        }

        String describe() {
            return kind + "#" + id + ":" + balance;
        }
    }

    static class Savings extends Account {
        String kind = "savings";
        final double rate;

        Savings(long opening, double rate) {
            super(opening * 2 + (long) Math.floor(rate * 10));
            this.rate = rate;
        }

        Savings(String spec) {
            this(Long.parseLong(spec.substring(0, spec.indexOf('@'))), Double.parseDouble(spec.substring(spec.indexOf('@') + 1)));
        }

        @Override
        String describe() {
            return super.describe() + "/" + kind + "/" + super.kind + "/" + ((Account) this).kind + "@" + rate;
        }
    }

    static class Point {
        final int x, y;

        Point() {
            this(0);
        }

        Point(int v) {
            this(v, -v);
        }

        Point(int x, int y) {
            this.x = x;
            this.y = y;
        }

        @Override
        public String toString() {
            return "(" + x + "," + y + ")";
        }
    }

    public static void main(String[] args) {
        System.out.println(new Account(50).describe() + " " + new Account(-5).describe());
        System.out.println(new Savings(10, 0.25).describe());
        System.out.println(new Savings("7@1.5").describe());
        System.out.println(new Point() + " " + new Point(3) + " " + new Point(1, 2));
        Account a = new Savings(1, 0);
        System.out.println(a.kind + " " + ((Savings) a).kind + " " + a.describe().length());
    }
}
