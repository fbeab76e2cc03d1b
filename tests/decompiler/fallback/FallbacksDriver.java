// Runs what fell back: each must throw that it was not decompiled.
public class FallbacksDriver {
    static void check(String what, Runnable r) {
        try {
            r.run();
            System.out.println(what + " ran");
        } catch (UnsupportedOperationException e) {
            System.out.println(what + " " + e.getMessage());
        } catch (ExceptionInInitializerError e) {
            System.out.println(what + " initializer " + e.getCause().getMessage());
        }
    }

    public static void main(String[] args) {
        check("constructor", () -> new Fallbacks.Sub("a"));
        check("this call", () -> new Fallbacks.Sub());
        check("outer", () -> new Fallbacks());
        check("method", () -> Fallbacks.twice(2));
        check("static", () -> Fallbacks.Holder.LIST.size());
        check("enum", () -> System.out.println(Fallbacks.Kind.A.n));
        System.out.println(Fallbacks.TEXT);
    }
}
