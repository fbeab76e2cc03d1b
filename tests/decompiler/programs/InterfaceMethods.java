package programs.interfacemethods;

// Interfaces with default, static and private methods, constants, diamond inheritance and Iface.super calls.
public class InterfaceMethods {
    interface Greeter {
        String PREFIX = "Hello";

        String name();

        default String greet() {
            return PREFIX + ", " + decorate(name());
        }

        private String decorate(String s) {
            return "<" + s + ">";
        }

        static Greeter of(String n) {
            return () -> n;
        }
    }

    interface Loud extends Greeter {
        @Override
        default String greet() {
            return Greeter.super.greet().toUpperCase() + "!";
        }
    }

    interface Polite extends Greeter {
        @Override
        default String greet() {
            return "Dear " + name();
        }
    }

    static class Both implements Loud, Polite {
        public String name() {
            return "both";
        }

        @Override
        public String greet() {
            return Loud.super.greet() + " / " + Polite.super.greet();
        }
    }

    interface Counter {
        int[] COUNTS = new int[2];

        static int bump(int i) {
            return ++COUNTS[i];
        }

        default int bumpBoth() {
            return bump(0) + bump(1) * 10;
        }
    }

    public static void main(String[] args) {
        System.out.println(Greeter.of("world").greet());
        Loud loud = () -> "you";
        System.out.println(loud.greet());
        System.out.println(new Both().greet());
        Counter c = new Counter() {};
        c.bumpBoth();
        System.out.println(c.bumpBoth() + " " + Counter.COUNTS[0] + " " + Greeter.PREFIX.length());
    }
}
