// Writes Unicode's full case folding (the mappings of status C and F; the Turkic T
// ones left out) from the Unicode Character Database's CaseFolding.txt, for CaseFolding.inc:
//   java CaseFolding.java /usr/share/unicode/CaseFolding.txt > ../CaseFolding.inc
// (Debian's unicode-data package ships the file there.)
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

public class CaseFolding {
    public static void main(String[] args) throws Exception {
        final List<String> lines = Files.readAllLines(Path.of(args[0]));
        System.out.println("// Written by tools/CaseFolding.java from " + lines.get(0).substring(2) + "; do not edit.");
        System.out.println("constexpr SFold kFolds[] = {");
        StringBuilder line = new StringBuilder("   ");
        for (String text : lines) {
            final int hash = text.indexOf('#');
            final String[] fields = (hash >= 0 ? text.substring(0, hash) : text).split(";");
            if (fields.length < 3)
                continue;
            final String status = fields[1].trim();
            if (!status.equals("C") && !status.equals("F"))
                continue;
            final StringBuilder item = new StringBuilder(String.format(" {0x%x, {", Integer.parseInt(fields[0].trim(), 16)));
            final String[] to = fields[2].trim().split(" ");
            for (int i = 0; i < to.length; i++)
                item.append(String.format(i == 0 ? "0x%x" : ", 0x%x", Integer.parseInt(to[i], 16)));
            item.append("}},");
            if (line.length() + item.length() > 110) {
                System.out.println(line);
                line = new StringBuilder("   ");
            }
            line.append(item);
        }
        System.out.println(line);
        System.out.println("};");
    }
}
