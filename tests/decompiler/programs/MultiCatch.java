package programs.multicatch;

import java.io.IOException;
import java.io.UncheckedIOException;

// Multi-catch, rethrow of a precise type, custom exception hierarchies and chained causes.
public class MultiCatch {
    static class AppException extends Exception {
        final int code;

        AppException(String message, int code, Throwable cause) {
            super(message, cause);
            this.code = code;
        }
    }

    static final class Retry extends AppException {
        Retry(int code) {
            super("retry", code, null);
        }
    }

    static void act(int kind) throws IOException, AppException {
        switch (kind) {
            case 0: throw new IOException("io");
            case 1: throw new Retry(7);
            case 2: throw new IllegalStateException("state");
            case 3: throw new UncheckedIOException(new IOException("wrapped"));
            case 4: int[] a = new int[1]; a[kind] = 1;
            default:
        }
    }

    static String run(int kind) {
        try {
            act(kind);
            return "ok";
        } catch (Retry r) {
            return "retry" + r.code;
        } catch (IOException | AppException e) {
            return "checked:" + e.getMessage();
        } catch (IllegalStateException | UncheckedIOException e) {
            return "unchecked:" + (e.getCause() == null ? e.getMessage() : e.getCause().getMessage());
        } catch (RuntimeException e) {
            return "runtime:" + e.getClass().getSimpleName();
        }
    }

    static void rethrow(int kind) throws IOException, AppException {
        try {
            act(kind);
        } catch (final Exception e) {
            if (kind == 2) return;
            throw e;
        }
    }

    public static void main(String[] args) {
        for (int k = 0; k <= 5; k++) System.out.println(k + " " + run(k));
        for (int k = 0; k <= 3; k++) {
            try {
                rethrow(k);
                System.out.println("none");
            } catch (Exception e) {
                System.out.println("rethrown " + e.getClass().getSimpleName());
            }
        }
        try {
            throw new AppException("outer", 3, new Retry(4));
        } catch (AppException e) {
            System.out.println(e.getMessage() + " " + e.code + " " + ((Retry) e.getCause()).code);
        }
    }
}
