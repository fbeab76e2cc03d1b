import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.Comparator;
import java.util.Iterator;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Supplier;

// Values whose erased types meet generic ones: a call on a receiver of a generic type (a
// parameter's, a field's, a generic outer instance, this inheriting a generic class's method) given
// the code's erased values, a generic method given one argument of a generic type beside an erased
// one, a field of a type variable or its array given an Object, and a generic method's result
// returned as a parameterized type.
public class GenericValues {
    static final Object NONE = new Object();

    static class Lazy<T> {
        private final AtomicReference<T> ref = new AtomicReference<>();
        @SuppressWarnings("unchecked")
        private T last = (T) NONE;
        private final T[] kept;

        @SuppressWarnings("unchecked")
        Lazy(int n) {
            kept = (T[]) new Object[n];
        }

        T get(Supplier<T> supplier) {
            T result = ref.get();
            if (result == null) {
                result = supplier.get();
                if (!ref.compareAndSet(null, result)) {
                    result = ref.get();
                }
            }
            last = result;
            kept[0] = result;
            return result;
        }

        boolean fresh() {
            return last == NONE;
        }

        List<String> names() {
            return Collections.emptyList();
        }
    }

    static <T> boolean sorted(Iterable<T> items, Comparator<? super T> order) {
        Iterator<T> it = items.iterator();
        if (!it.hasNext()) {
            return true;
        }
        T previous = it.next();
        while (it.hasNext()) {
            T next = it.next();
            if (order.compare(previous, next) > 0) {
                return false;
            }
            previous = next;
        }
        return true;
    }

    static class Guard<T extends Runnable> extends AtomicReference<T> {
        boolean claim(T r) {
            T same = r;
            return compareAndSet(null, same);
        }
    }

    static class Outer<T> {
        final List<T> items = new ArrayList<>();

        void take(T item) {
            items.add(item);
        }

        class Adder {
            void add(T item) {
                T copy = item;
                take(copy);
            }
        }
    }

    static <T> T[] sortedCopy(T[] values, Comparator<? super T> order) {
        T[] copy = values.clone();
        Arrays.sort(copy, order);
        return copy;
    }

    static <T> List<T> none() {
        return Collections.emptyList();
    }

    static <T> void addTwice(List<T> into, T value) {
        Object same = value;
        into.add(value);
        into.add(into.get(0));
        System.out.println(into.contains(same));
    }

    public static void main(String[] args) {
        Lazy<String> lazy = new Lazy<>(2);
        System.out.println(lazy.fresh() + " " + lazy.get(() -> "a") + " " + lazy.get(() -> "b") + " " + lazy.fresh());
        System.out.println(lazy.names().size() + " " + none().size());
        System.out.println(sorted(List.of(1, 2, 3), Comparator.naturalOrder()) + " "
                + sorted(List.of("b", "a"), Comparator.naturalOrder()));
        List<String> list = new ArrayList<>();
        addTwice(list, "x");
        System.out.println(list);
        Guard<Runnable> guard = new Guard<>();
        System.out.println(guard.claim(() -> { }) + " " + guard.claim(() -> { }));
        Outer<String> outer = new Outer<>();
        outer.new Adder().add("z");
        System.out.println(outer.items + " " + Arrays.toString(sortedCopy(new String[] {"b", "a"}, Comparator.naturalOrder())));
    }
}
