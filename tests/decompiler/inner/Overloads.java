// A call whose argument has a more specific type than the overload it calls: the cast stays.
public class Overloads {
    String pick(CharSequence c) {
        return "chars";
    }

    String pick(String s) {
        return "string";
    }

    String viaChars(String s) {
        return pick((CharSequence) s) + pick(s);
    }

    public static void main(String[] args) {
        System.out.println(new Overloads().viaChars("x"));
    }
}
