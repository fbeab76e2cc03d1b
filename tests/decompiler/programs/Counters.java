package programs.counters;

// ++ and -- inside expressions: indices, arguments, conditions, fields of other objects.
public class Counters {
    int hits;
    static int calls;
    long wide = 5;

    static int next() {
        return calls++;
    }

    static int pick(int a, int b, int c) {
        return a * 100 + b * 10 + c;
    }

    public static void main(String[] args) {
        int i = 0;
        int[] a = new int[6];
        a[i++] = i;
        a[i++] = i++;
        a[++i] = --i + i++;
        System.out.println(i + " " + java.util.Arrays.toString(a));
        System.out.println(pick(i++, i--, ++i) + " " + i);
        Counters c = new Counters();
        Counters d = c;
        int x = c.hits++ + ++d.hits;
        System.out.println(x + " " + c.hits);
        long w = c.wide-- * --c.wide;
        System.out.println(w + " " + c.wide);
        int n = 10;
        int sum = 0;
        while (n-- > 0) {
            if (n % 3 == 0) continue;
            sum += n;
        }
        System.out.println(sum + " " + n);
        int k = 0;
        do {
            a[k % a.length] += k;
        } while (++k < 9);
        System.out.println(java.util.Arrays.toString(a));
        System.out.println(next() + next() * next() + " " + calls);
        byte b = 127;
        b++;
        short s = -32768;
        s--;
        char ch = 'y';
        ch++;
        ch++;
        System.out.println(b + " " + s + " " + ch + " " + (int) ch);
        int[] counts = {0, 0, 0};
        for (int j = 0; j < 7; j++) counts[j % 3]++;
        System.out.println(counts[0]-- + counts[1]++ + " " + java.util.Arrays.toString(counts));
    }
}
