package programs.enumbodies;

import java.util.Arrays;

// Enums with fields, constructors, constant bodies, abstract methods, static lookups and interfaces.
public class EnumBodies {
    interface Priced {
        int cents();
    }

    enum Coin implements Priced {
        PENNY(1), NICKEL(5), DIME(10) {
            @Override
            public String toString() {
                return "dime!";
            }
        }, QUARTER(25);

        private final int cents;
        private static final int TOTAL;

        static {
            int t = 0;
            for (Coin c : values()) t += c.cents;
            TOTAL = t;
        }

        Coin(int cents) {
            this.cents = cents;
        }

        public int cents() {
            return cents;
        }

        static Coin largestAtMost(int amount) {
            Coin best = null;
            for (Coin c : values()) if (c.cents <= amount) best = c;
            return best;
        }
    }

    enum Planet {
        MERCURY(3.303e+23, 2.4397e6), EARTH(5.976e+24, 6.37814e6);

        final double mass, radius;

        Planet(double mass, double radius) {
            this.mass = mass;
            this.radius = radius;
        }

        double gravity() {
            return 6.67300E-11 * mass / (radius * radius);
        }
    }

    enum Empty {}

    enum Turn {
        LEFT { Turn opposite() { return RIGHT; } },
        RIGHT { Turn opposite() { return LEFT; } };

        abstract Turn opposite();
    }

    public static void main(String[] args) {
        int amount = 68;
        StringBuilder sb = new StringBuilder();
        while (amount > 0) {
            Coin c = Coin.largestAtMost(amount);
            sb.append(c).append(' ');
            amount -= c.cents();
        }
        System.out.println(sb + "" + Coin.TOTAL);
        for (Planet p : Planet.values()) System.out.printf("%s %.3f%n", p, p.gravity());
        System.out.println(Empty.values().length + " " + Arrays.toString(Turn.values()) + " " + Turn.LEFT.opposite());
        System.out.println(Coin.valueOf("DIME").name() + " " + Coin.DIME.getDeclaringClass().getSimpleName()
                + " " + Coin.DIME.compareTo(Coin.PENNY));
        try {
            Coin.valueOf("EURO");
        } catch (IllegalArgumentException e) {
            System.out.println("no euro");
        }
    }
}
