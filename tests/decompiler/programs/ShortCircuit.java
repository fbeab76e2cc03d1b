package programs.shortcircuit;

// Short-circuit and eager boolean operators with side effects, the evaluation order they fix, conditions in loops.
public class ShortCircuit {
    static StringBuilder trace = new StringBuilder();

    static boolean t(String s) {
        trace.append(s);
        return true;
    }

    static boolean f(String s) {
        trace.append(s);
        return false;
    }

    static String run(boolean r) {
        String out = trace + "=" + r;
        trace.setLength(0);
        return out;
    }

    public static void main(String[] args) {
        System.out.println(run(t("a") && f("b") || t("c") && t("d")));
        System.out.println(run(f("a") && t("b") || f("c") || t("d") && f("e")));
        System.out.println(run(!(t("a") || t("b")) && t("c")));
        System.out.println(run(t("a") & f("b") | t("c") ^ t("d")));
        System.out.println(run((f("a") || f("b")) == (t("c") && f("d"))));
        System.out.println(run(t("a") ? f("b") || t("c") : t("d")));
        boolean x = false;
        boolean y = (x = true) || (x = false);
        System.out.println(x + " " + y);
        int i = 0, n = 0;
        while (i < 10 && (i % 4 != 3 || n < 2)) {
            if (i % 4 == 3) n++;
            i++;
        }
        System.out.println(i + " " + n);
        int[] data = {5, 0, 3};
        int hits = 0;
        for (int k = 0; k < 4; k++) {
            if (k < data.length && data[k] != 0 && 15 / data[k] > 2) hits++;
            if (!(k >= data.length || data[k] == 0) & k != 1) hits += 10;
        }
        System.out.println(hits);
        String s = args.length > 0 ? args[0] : null;
        boolean safe = s == null || s.length() > 3 && s.charAt(3) == 'x';
        boolean both = s != null && !s.isEmpty() || trace.length() == 0 && !safe == false;
        System.out.println(safe + " " + both);
        boolean a = true, b = false, c = true;
        boolean r = a && (b || c) && !(a && b) || b && c;
        b |= a && c;
        c &= !b;
        a ^= b;
        System.out.println(r + " " + a + " " + b + " " + c);
    }
}
