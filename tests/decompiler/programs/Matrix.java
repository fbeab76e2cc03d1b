package programs.matrix;

import java.util.Arrays;

// Arrays: multi-dimensional creation, ragged rows, initialisers, clone, arraycopy, arrays of every element type.
public class Matrix {
    static long[][] multiply(long[][] a, long[][] b) {
        int n = a.length, m = b[0].length, k = b.length;
        long[][] c = new long[n][m];
        for (int i = 0; i < n; i++)
            for (int j = 0; j < m; j++) {
                long s = 0;
                for (int x = 0; x < k; x++) s += a[i][x] * b[x][j];
                c[i][j] = s;
            }
        return c;
    }

    static long[][] power(long[][] m, int e) {
        long[][] r = new long[m.length][m.length];
        for (int i = 0; i < m.length; i++) r[i][i] = 1;
        while (e > 0) {
            if ((e & 1) != 0) r = multiply(r, m);
            m = multiply(m, m);
            e >>= 1;
        }
        return r;
    }

    public static void main(String[] args) {
        long[][] fib = {{1, 1}, {1, 0}};
        System.out.println(Arrays.deepToString(power(fib, 50)));
        int[][][] cube = new int[2][3][];
        cube[1][2] = new int[] {7, 8};
        int[][] ragged = new int[3][];
        for (int i = 0; i < ragged.length; i++) {
            ragged[i] = new int[i + 1];
            Arrays.fill(ragged[i], i);
        }
        System.out.println(Arrays.deepToString(cube) + " " + Arrays.deepToString(ragged));
        int[] src = {1, 2, 3, 4, 5};
        int[] copy = src.clone();
        System.arraycopy(src, 0, copy, 1, 4);
        System.out.println(Arrays.toString(copy) + " " + (copy != src) + " " + Arrays.equals(src, src.clone()));
        boolean[] flags = new boolean[3];
        flags[1] = true;
        byte[] bytes = {(byte) 0xFF, 0x7F, -128};
        short[] shorts = {Short.MIN_VALUE, 1};
        char[] chars = new char[2];
        float[] floats = {1.5f, Float.NaN};
        double[] doubles = new double[] {-0.0, 1e300 * 10};
        String[][] names = {{"a", null}, {}};
        System.out.println(Arrays.toString(flags) + Arrays.toString(bytes) + Arrays.toString(shorts) + (int) chars[1]
                + Arrays.toString(floats) + Arrays.toString(doubles) + Arrays.deepToString(names));
        Object[] objs = new Integer[2];
        System.out.println(objs.getClass().getSimpleName() + " " + new int[0][0].length + " " + cube[0].length
                + " " + int[][].class.getName() + " " + ragged[2].length);
        int[] counts = new int[4];
        for (int v : new int[] {3, 1, 3, 0, 3}) ++counts[v];
        System.out.println(Arrays.toString(counts) + Arrays.stream(counts).sum());
    }
}
