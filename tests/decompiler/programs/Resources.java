package programs.resources;

// try-with-resources: several resources, close order, exceptions suppressed on close, null resources.
public class Resources {
    static final StringBuilder log = new StringBuilder();

    static final class Res implements AutoCloseable {
        final String name;
        final boolean failOnClose;

        Res(String name, boolean failOnClose) {
            this.name = name;
            this.failOnClose = failOnClose;
            log.append("open ").append(name).append("; ");
        }

        @Override
        public void close() throws Exception {
            log.append("close ").append(name).append("; ");
            if (failOnClose) throw new Exception("close-" + name);
        }
    }

    static String use(boolean failBody, boolean failA, boolean failB) {
        try (Res a = new Res("a", failA); Res b = new Res("b", failB)) {
            if (failBody) throw new IllegalStateException("body");
            return "ok " + a.name + b.name;
        } catch (Exception e) {
            StringBuilder sb = new StringBuilder(e.getMessage());
            for (Throwable s : e.getSuppressed()) sb.append(" +").append(s.getMessage());
            return sb.toString();
        } finally {
            log.append("| ");
        }
    }

    static int nullResource() throws Exception {
        try (Res r = null) {
            return r == null ? 1 : 2;
        }
    }

    static String existing() throws Exception {
        Res shared = new Res("shared", false);
        try (shared; Res inner = new Res("inner", true)) {
            log.append("body; ");
        } catch (Exception e) {
            return e.getMessage();
        }
        return "none";
    }

    public static void main(String[] args) throws Exception {
        System.out.println(use(false, false, false));
        System.out.println(use(true, false, false));
        System.out.println(use(true, true, true));
        System.out.println(use(false, true, false));
        System.out.println(nullResource());
        System.out.println(existing());
        System.out.println(log);
    }
}
