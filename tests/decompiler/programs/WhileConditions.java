package programs.whileconditions;

import java.util.Iterator;
import java.util.List;

// while and do-while loops whose conditions assign, call, short-circuit and contain ternaries; empty bodies.
public class WhileConditions {
    public static void main(String[] args) {
        int[] data = {4, 8, 15, 16, 23, 42};
        int i = 0, sum = 0;
        while (i < data.length && (sum += data[i++]) < 40) {
        }
        System.out.println(i + " " + sum);
        String text = "a,bb,,ccc,";
        int from = 0, idx, parts = 0;
        StringBuilder sb = new StringBuilder();
        while ((idx = text.indexOf(',', from)) >= 0) {
            sb.append('[').append(text, from, idx).append(']');
            from = idx + 1;
            parts++;
        }
        System.out.println(sb + " " + parts + " " + from);
        long n = 600851475143L, factor = 2, largest = 0;
        while (n > 1) {
            while (n % factor == 0) {
                largest = factor;
                n /= factor;
            }
            factor += factor == 2 ? 1 : 2;
        }
        System.out.println(largest);
        int k = 100;
        do k -= k % 7 == 0 ? 7 : 1; while (k > 50 ? true : k % 5 != 0);
        System.out.println(k);
        Iterator<String> it = List.of("x", "yy", "zzz").iterator();
        String s;
        int len = 0;
        while (it.hasNext() && (s = it.next()).length() < 3) len += s.length();
        System.out.println(len);
        int a = 0, b = 10;
        while (a++ < b--) ;
        System.out.println(a + " " + b);
        boolean done = false;
        int steps = 0;
        while (!done) {
            steps++;
            done = steps * steps > 50 || steps == 100;
        }
        System.out.println(steps);
        int x = 1;
        do {
            x <<= 1;
            if (x == 16) continue;
            x |= 1;
        } while (x < 1000);
        System.out.println(x);
    }
}
