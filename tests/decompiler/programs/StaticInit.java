package programs.staticinit;

// Order of static and instance initialisation: static blocks, field initialisers, constructor chains, super calls.
public class StaticInit {
    static final StringBuilder LOG = new StringBuilder();
    static final int CONST = 6 * 7;
    static final String TEXT = "c" + CONST;
    static int counter = next("static-field");
    static final int[] TABLE;

    static {
        TABLE = new int[5];
        for (int i = 0; i < TABLE.length; i++) TABLE[i] = i * i + counter;
        next("static-block");
    }

    static int next(String what) {
        LOG.append(what).append(' ');
        return ++counter;
    }

    static class Base {
        protected String name = init("base-field");

        Base() {
            this("anon");
            init("base()");
        }

        Base(String n) {
            init("base(" + n + ")");
            describe();
        }

        void describe() {
            init("base.describe");
        }

        static String init(String s) {
            LOG.append(s).append(' ');
            return s;
        }
    }

    static class Derived extends Base {
        private String extra = init("derived-field");

        {
            init("derived-block");
        }

        Derived() {
            super();
            init("derived()");
        }

        Derived(int x) {
            super("x" + x);
        }

        @Override
        void describe() {
            init("derived.describe:" + extra);
        }
    }

    static class Lazy {
        static {
            LOG.append("lazy-loaded ");
        }

        static final int SAME = CONST;
        static int value = 9;
    }

    public static void main(String[] args) {
        LOG.append("| ");
        new Derived();
        LOG.append("| ");
        new Derived(3);
        LOG.append("| ");
        System.out.println(Lazy.SAME + " " + TEXT);
        LOG.append("| ");
        System.out.println(Lazy.value + " " + java.util.Arrays.toString(TABLE));
        System.out.println(LOG);
    }
}
