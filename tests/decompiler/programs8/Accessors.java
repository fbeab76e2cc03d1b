package programs8.accessors;

// Private members reached across the nest, which a Java 8 class file does through synthetic accessors:
// reads, writes, ++ and compound assignment on private fields, private methods and constructors.
public class Accessors {
    private int count;
    private long total = 10;
    private static String log = "";
    private String name;

    private Accessors(String name) {
        this.name = name;
    }

    private int twice(int x) {
        return 2 * x;
    }

    private static void note(String s) {
        log += s + ";";
    }

    class Inner {
        private int own = 5;

        int touch() {
            count++;
            ++count;
            total += count * 3;
            total <<= 1;
            int before = count--;
            note(name + before);
            return twice(count) + own;
        }
    }

    static class Nested {
        private final Accessors made = new Accessors("nested");

        private Nested() {
        }

        String read(Inner i) {
            made.count = i.own++ * 10;
            made.name += "!";
            return made.name + made.count + i.own;
        }
    }

    public static void main(String[] args) {
        Accessors a = new Accessors("outer");
        Inner in = a.new Inner();
        System.out.println(in.touch() + " " + in.touch() + " " + a.count + " " + a.total);
        Nested n = new Nested();
        System.out.println(n.read(in) + " " + n.read(in) + " " + in.own);
        Runnable r = new Runnable() {
            public void run() {
                a.count += 100;
                note("anon" + a.twice(a.count));
            }
        };
        r.run();
        System.out.println(log + " " + a.count);
    }
}
