package programs21.sealedswitch;

// Exhaustive switches over sealed hierarchies and enums without default, qualified enum constants as labels.
public class SealedSwitch {
    sealed interface Vehicle permits Car, Truck, Bike {}

    record Car(int seats) implements Vehicle {}

    record Truck(double tons) implements Vehicle {}

    enum Bike implements Vehicle { ROAD, MOUNTAIN }

    static double toll(Vehicle v) {
        return switch (v) {
            case Car c when c.seats() > 5 -> 7.5;
            case Car c -> 5.0;
            case Truck t -> 10 + t.tons() * 2;
            case Bike.ROAD -> 0.5;
            case Bike.MOUNTAIN -> 0.25;
        };
    }

    enum Suit { HEARTS, SPADES, CLUBS, DIAMONDS }

    static String colour(Suit s) {
        return switch (s) {
            case HEARTS, DIAMONDS -> "red";
            case SPADES, CLUBS -> "black";
        };
    }

    static int rank(Object o) {
        switch (o) {
            case Suit s when s == Suit.SPADES -> {
                return 4;
            }
            case Suit s -> {
                return s.ordinal();
            }
            case Vehicle v -> {
                return (int) toll(v);
            }
            default -> {
                return -1;
            }
        }
    }

    public static void main(String[] args) {
        Vehicle[] vs = {new Car(4), new Car(7), new Truck(3.5), Bike.ROAD, Bike.MOUNTAIN};
        double total = 0;
        for (Vehicle v : vs) total += toll(v);
        System.out.println(total);
        for (Suit s : Suit.values()) System.out.print(colour(s) + rank(s) + " ");
        System.out.println(rank(new Truck(1)) + " " + rank("x"));
    }
}
