package programs.annotations;

import java.lang.annotation.ElementType;
import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;
import java.lang.annotation.Target;
import java.lang.reflect.Method;
import java.util.Arrays;
import java.util.Comparator;

// Annotations with values of every kind, read back through reflection in a fixed order.
public class Annotations {
    enum Level { LOW, HIGH }

    @Retention(RetentionPolicy.RUNTIME)
    @Target({ElementType.TYPE, ElementType.METHOD, ElementType.FIELD, ElementType.PARAMETER})
    @interface Info {
        String value() default "none";

        int priority() default 5;

        Level level() default Level.LOW;

        Class<?> type() default Object.class;

        String[] tags() default {};

        long big() default Long.MIN_VALUE;

        double ratio() default -0.0;

        char sep() default '\'';
    }

    @Retention(RetentionPolicy.RUNTIME)
    @interface Wrapper {
        Info[] value();

        boolean flag() default true;
    }

    @Info(value = "type", priority = 1, tags = {"a", "b"})
    static class Target1 {
        @Info(level = Level.HIGH, type = String[].class, big = 42L)
        public int field;

        @Info("m1")
        public void one(@Info(priority = -1) int x) {
        }

        @Wrapper(value = {@Info("w1"), @Info(value = "w2", ratio = 1.5, sep = '\n')}, flag = false)
        public void two() {
        }

        @Deprecated
        public void three() {
        }
    }

    static String show(Info i) {
        return i.value() + " " + i.priority() + " " + i.level() + " " + i.type().getSimpleName() + " "
                + Arrays.toString(i.tags()) + " " + i.big() + " " + i.ratio() + " " + (int) i.sep();
    }

    public static void main(String[] args) throws Exception {
        System.out.println(show(Target1.class.getAnnotation(Info.class)));
        System.out.println(show(Target1.class.getField("field").getAnnotation(Info.class)));
        Method[] methods = Target1.class.getDeclaredMethods();
        Arrays.sort(methods, Comparator.comparing(Method::getName));
        for (Method m : methods) {
            Info i = m.getAnnotation(Info.class);
            Wrapper w = m.getAnnotation(Wrapper.class);
            System.out.print(m.getName() + ": " + (i == null ? "-" : show(i)));
            if (w != null) for (Info inner : w.value()) System.out.print(" [" + show(inner) + "]" + w.flag());
            System.out.print(" deprecated=" + m.isAnnotationPresent(Deprecated.class));
            for (java.lang.annotation.Annotation[] ps : m.getParameterAnnotations())
                for (java.lang.annotation.Annotation pa : ps) System.out.print(" param " + show((Info) pa));
            System.out.println();
        }
    }
}
