// Writes the non-ASCII code point ranges that Java takes as identifier starts and
// parts, as JDK 17 knows them, for JavaIdentifierRanges.inc:
//   java IdentifierRanges.java > ../JavaIdentifierRanges.inc   (with JDK 17's java)
public class IdentifierRanges {
    public static void main(String[] args) {
        System.out.println("// Written by tools/IdentifierRanges.java from JDK " + System.getProperty("java.version") + "; do not edit.");
        for (int which = 0; which < 2; which++) {
            System.out.println(which == 0 ? "constexpr SRange kStartRanges[] = {" : "constexpr SRange kPartRanges[] = {");
            StringBuilder line = new StringBuilder("   ");
            int start = -1;
            for (int cp = 0x80; cp <= 0x110000; cp++) {
                boolean in = cp <= 0x10FFFF
                    && (which == 0 ? Character.isJavaIdentifierStart(cp) : Character.isJavaIdentifierPart(cp));
                if (in && start < 0)
                    start = cp;
                if (!in && start >= 0) {
                    String item = String.format(" {0x%x, 0x%x},", start, cp - 1);
                    if (line.length() + item.length() > 110) {
                        System.out.println(line);
                        line = new StringBuilder("   ");
                    }
                    line.append(item);
                    start = -1;
                }
            }
            System.out.println(line);
            System.out.println("};");
        }
    }
}
