package programs.syncblocks;

import java.util.ArrayList;
import java.util.List;

// synchronized blocks and methods, nested monitors, exceptions thrown out of a monitor, threads joined.
public class SyncBlocks {
    private final Object lock = new Object();
    private int count;
    private static int statics;

    synchronized void inc() {
        count++;
    }

    static synchronized void incStatic() {
        statics += 2;
    }

    int addUnder(int n) {
        synchronized (lock) {
            if (n < 0) throw new IllegalArgumentException("negative " + n);
            synchronized (this) {
                count += n;
                if (count > 1000) return -1;
            }
            return count;
        }
    }

    public static void main(String[] args) throws InterruptedException {
        SyncBlocks s = new SyncBlocks();
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < 4; t++) {
            Thread th = new Thread(() -> {
                for (int i = 0; i < 1000; i++) {
                    s.inc();
                    incStatic();
                }
            });
            threads.add(th);
            th.start();
        }
        for (Thread th : threads) th.join();
        System.out.println(s.count + " " + statics);
        SyncBlocks small = new SyncBlocks();
        System.out.println(small.addUnder(5) + " " + small.addUnder(7));
        try {
            small.addUnder(-3);
        } catch (IllegalArgumentException e) {
            System.out.println(e.getMessage());
        }
        System.out.println(small.addUnder(2000));
        synchronized (SyncBlocks.class) {
            System.out.println(Thread.holdsLock(SyncBlocks.class) + " " + Thread.holdsLock(small.lock));
        }
    }
}
