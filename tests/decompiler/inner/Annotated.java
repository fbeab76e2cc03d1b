import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;
import java.lang.reflect.Constructor;
import java.lang.reflect.Method;
import java.util.Arrays;

// Annotations on a class, its fields, methods and parameters, an inner class's constructor (whose
// outer instance no annotation names) and an enum's abstract method, with defaults of every kind.
@Annotated.Note(text = "abstract class", weight = Float.NaN, kinds = {Annotated.Kind.ONE})
public class Annotated {
    enum Kind { ONE, TWO }

    @Retention(RetentionPolicy.RUNTIME)
    @interface Note {
        String text() default "a\tb\u00e9";

        float weight() default -1.5f;

        Kind[] kinds() default {Kind.TWO};

        Class<?> type() default void.class;

        byte small() default -3;

        Inner nested() default @Inner;
    }

    @Retention(RetentionPolicy.RUNTIME)
    @interface Inner {
        char value() default 'q';
    }

    @Note
    static int counted;

    class Member {
        final String name;

        Member(@Note(text = "only") String name, @Inner('z') int unused) {
            this.name = name;
        }
    }

    enum Op {
        PLUS {
            int apply(int a) {
                return a + 1;
            }
        };

        @Note(text = "abstract ")
        abstract int apply(int a);
    }

    static String show(Note n) {
        return n.text() + " " + n.weight() + " " + Arrays.toString(n.kinds()) + " " + n.type() + " " + n.small() + " "
                + n.nested().value();
    }

    public static void main(String[] args) throws Exception {
        System.out.println(show(Annotated.class.getAnnotation(Note.class)));
        System.out.println(show(Annotated.class.getDeclaredField("counted").getAnnotation(Note.class)));
        Constructor<?> c = Member.class.getDeclaredConstructors()[0];
        for (java.lang.annotation.Annotation[] ps : c.getParameterAnnotations())
            System.out.println(ps.length + (ps.length > 0 && ps[0] instanceof Note ? show((Note) ps[0]) : Arrays.toString(ps)));
        Method apply = Op.class.getDeclaredMethod("apply", int.class);
        System.out.println(show(apply.getAnnotation(Note.class)) + " " + Op.PLUS.apply(1));
    }
}
