// Patterns that bind nothing (release 22 and later): javac stores no binding for them.
public class Unnamed {
    static String of(Object o) {
        return switch (o) {
            case byte[] _ -> "bytes";
            case Integer _ -> "int";
            case String s when s.isEmpty() -> "empty";
            default -> "other";
        };
    }

    public static void main(String[] args) {
        for (Object o : new Object[] {new byte[0], 1, 2L, "", "x"}) System.out.println(of(o));
    }
}
