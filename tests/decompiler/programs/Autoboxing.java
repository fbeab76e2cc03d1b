package programs.autoboxing;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// Boxing and unboxing in arithmetic, collections, conditionals and comparisons, including the Integer cache.
public class Autoboxing {
    static Integer boxed(int i) {
        return i;
    }

    static int unboxed(Integer i) {
        return i;
    }

    static long widen(Long l) {
        return l + 1;
    }

    public static void main(String[] args) {
        Integer a = 127, b = 127, c = 128, d = 128;
        System.out.println((a == b) + " " + (c == d) + " " + c.equals(d) + " " + (c == 128));
        List<Integer> list = new ArrayList<>();
        for (int i = 0; i < 5; i++) list.add(i * 3);
        list.remove(Integer.valueOf(3));
        list.remove(0);
        int total = 0;
        for (int v : list) total += v;
        System.out.println(list + " " + total);
        Map<Character, Integer> freq = new HashMap<>();
        for (char ch : "mississippi".toCharArray()) freq.merge(ch, 1, Integer::sum);
        System.out.println(freq.get('s') + freq.get('i') + " " + freq.getOrDefault('z', -1));
        Integer n = 5;
        n++;
        n += 10;
        Double x = 2.5;
        x *= n;
        Long big = 1L << 40;
        Character ch = 'A';
        ch++;
        System.out.println(n + " " + x + " " + widen(big) + " " + ch + " " + unboxed(boxed(9)));
        boolean flag = n > 10;
        Integer maybe = flag ? n : null;
        Object o = flag ? 1 : "one";
        Number num = flag ? Integer.valueOf(1) : Double.valueOf(2);
        System.out.println(maybe + " " + o + " " + num);
        Integer nul = null;
        try {
            int bad = nul;
            System.out.println(bad);
        } catch (NullPointerException e) {
            System.out.println("npe unboxing");
        }
        Boolean yes = Boolean.TRUE;
        if (yes && !Boolean.FALSE) System.out.println("bools " + (yes ^ true));
        Short s = (short) 3;
        Byte by = (byte) -1;
        System.out.println(s + by + 0L + " " + (s > by));
    }
}
