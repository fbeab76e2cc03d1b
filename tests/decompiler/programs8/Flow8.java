package programs8.flow8;

import java.io.Closeable;
import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;

// Loops, try-with-resources, finally and generics compiled for Java 8.
public class Flow8 {
    static final StringBuilder LOG = new StringBuilder();

    static class Res implements Closeable {
        private final String id;

        Res(String id) {
            this.id = id;
        }

        public void close() {
            LOG.append("close ").append(id).append(' ');
            if (id.startsWith("bad")) throw new IllegalStateException("close " + id);
        }
    }

    static <T extends Comparable<T>> T max(List<T> items) {
        Iterator<T> it = items.iterator();
        T best = it.next();
        while (it.hasNext()) {
            T t = it.next();
            if (t.compareTo(best) > 0) best = t;
        }
        return best;
    }

    static String use(String a, String b, boolean fail) {
        try (Res r1 = new Res(a); Res r2 = new Res(b)) {
            if (fail) throw new RuntimeException("body");
            return r1.id + r2.id;
        } catch (RuntimeException e) {
            String s = e.getMessage();
            for (Throwable t : e.getSuppressed()) s += "+" + t.getMessage();
            return s;
        } finally {
            LOG.append("| ");
        }
    }

    public static void main(String[] args) {
        System.out.println(use("x", "y", false) + "; " + use("bad1", "bad2", true) + "; " + use("bad", "ok", false));
        System.out.println(LOG);
        List<Integer> nums = new ArrayList<>();
        outer:
        for (int i = 2; nums.size() < 10; i++) {
            for (int p : nums) {
                if (p * p > i) break;
                if (i % p == 0) continue outer;
            }
            nums.add(i);
        }
        System.out.println(nums + " " + max(nums) + " " + max(java.util.Arrays.asList("pear", "apple", "zoo")));
        int n = 0;
        long sum = 0;
        do {
            sum += n % 3 == 0 ? n : -n;
        } while (++n < 20);
        Integer boxed = (int) sum;
        System.out.println(sum + " " + (boxed > 0 ? "pos" : "neg") + " " + (boxed == -64));
    }
}
