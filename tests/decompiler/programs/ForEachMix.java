package programs.foreachmix;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.NoSuchElementException;
import java.util.TreeMap;

// Enhanced for over arrays, lists, maps and a hand-written Iterable.
public class ForEachMix {
    static final class Range implements Iterable<Integer> {
        private final int from, to, step;

        Range(int from, int to, int step) {
            this.from = from;
            this.to = to;
            this.step = step;
        }

        @Override
        public Iterator<Integer> iterator() {
            return new Iterator<>() {
                int next = from;

                public boolean hasNext() {
                    return step > 0 ? next < to : next > to;
                }

                public Integer next() {
                    if (!hasNext()) throw new NoSuchElementException();
                    int v = next;
                    next += step;
                    return v;
                }
            };
        }
    }

    public static void main(String[] args) {
        int sum = 0;
        for (int v : new int[] {3, 1, 4, 1, 5, 9, 2, 6}) sum += v;
        System.out.println(sum);
        List<String> words = new ArrayList<>(List.of("pear", "fig", "apple", "kiwi"));
        Map<Integer, List<String>> byLength = new TreeMap<>();
        for (String w : words) byLength.computeIfAbsent(w.length(), k -> new ArrayList<>()).add(w);
        for (Map.Entry<Integer, List<String>> e : byLength.entrySet()) {
            System.out.println(e.getKey() + " -> " + e.getValue());
        }
        for (int i : new Range(10, 0, -3)) System.out.print(i + " ");
        System.out.println();
        long product = 1;
        for (Integer i : new Range(1, 8, 2)) product *= i;
        System.out.println(product);
        char[][] rows = {"ab".toCharArray(), "cde".toCharArray()};
        StringBuilder sb = new StringBuilder();
        for (char[] row : rows)
            for (char ch : row) sb.append((char) (ch - 32));
        System.out.println(sb);
        double[] ds = {0.5, 0.25};
        double acc = 0;
        for (final double d : ds) acc += d;
        System.out.println(acc);
        Iterator<String> it = words.iterator();
        while (it.hasNext()) if (it.next().length() < 4) it.remove();
        System.out.println(words);
    }
}
