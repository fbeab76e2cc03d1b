// Compiled, then one copy of each finally block or monitor release is changed in the class
// file: the copies no longer agree, and each method must fall back with its reason.
public class Patched {
    static int counter;

    static void finallyCopy(boolean fail) {
        try {
            if (fail) throw new IllegalStateException();
        } finally {
            counter += 12345;
        }
    }

    static void monitorKept(Object monitor) {
        synchronized (monitor) {
            counter += 23456;
        }
    }
}
