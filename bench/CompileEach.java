import java.io.IOException;
import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.TreeSet;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.regex.Pattern;
import java.util.spi.ToolProvider;
import java.util.stream.Stream;
import java.util.zip.ZipFile;
import javax.tools.JavaCompiler;
import javax.tools.StandardJavaFileManager;

/**
 * Compiles each decompiled top-level unit of a jar alone, against the jar and its dependencies, and
 * compares the declarations javap -p shows of what it compiled to with the jar's own classes.
 *
 *   java CompileEach.java JAR CLASSPATH SOURCE_DIR WORK_DIR REPORT
 *
 * A top-level class is a class file outside META-INF with no '$' in its name (module-info and
 * package-info aside); its unit is SOURCE_DIR/PACKAGE/NAME.java. A unit whose source holds a method
 * the decompiler gave up on does not count as compiled. Members whose names hold '$' are the
 * compiler's own (lambda bodies, outer instances, captured values) and are left out of the
 * comparison, as are synthetic classes (older javacs made one to reach a private constructor) and
 * the order of the members, and so are members marked synthetic (javac 8's constructors that
 * take an Outer$1 to reach a private one, bridges). REPORT gets one line per unit; standard output gets
 * "units N missing N fallback N compiled N same N".
 */
public class CompileEach {
    private static final Pattern FALLBACK = Pattern.compile("not decompiled|could not be decompiled");

    record Result(String name, String outcome, String detail) {}

    public static void main(String[] args) throws Exception {
        Path jar = Path.of(args[0]);
        String classpath = args[1];
        Path sources = Path.of(args[2]);
        Path work = Path.of(args[3]);
        Path report = Path.of(args[4]);
        List<String> all = new ArrayList<>();
        try (ZipFile zip = new ZipFile(jar.toFile())) {
            for (var e : java.util.Collections.list(zip.entries())) {
                String n = e.getName();
                if (!n.endsWith(".class") || n.startsWith("META-INF/")) continue;
                try (var in = zip.getInputStream(e)) {
                    if (!isSynthetic(in.readAllBytes())) all.add(n.substring(0, n.length() - ".class".length()));
                }
            }
        }
        List<String> topLevel = all.stream().filter(n -> {
            String simple = n.substring(n.lastIndexOf('/') + 1);
            return !simple.contains("$") && !simple.equals("module-info") && !simple.equals("package-info");
        }).sorted().toList();

        Files.createDirectories(work.resolve("empty"));
        int threads = Math.max(1, Runtime.getRuntime().availableProcessors() / 2);
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        ThreadLocal<StandardJavaFileManager> managers = ThreadLocal.withInitial(() ->
                javac().getStandardFileManager(null, Locale.ROOT, StandardCharsets.UTF_8));
        List<Future<Result>> futures = new ArrayList<>();
        for (int i = 0; i < topLevel.size(); i++) {
            String name = topLevel.get(i);
            Path out = work.resolve("u" + i);
            futures.add(pool.submit(() -> check(name, all, jar, classpath, sources, work, out, managers.get())));
        }
        int missing = 0, fallback = 0, compiled = 0, same = 0;
        try (PrintWriter w = new PrintWriter(Files.newBufferedWriter(report))) {
            for (Future<Result> f : futures) {
                Result r = f.get();
                switch (r.outcome()) {
                    case "missing" -> missing++;
                    case "fallback" -> fallback++;
                    case "same" -> { compiled++; same++; }
                    case "declarations differ" -> compiled++;
                    default -> { }
                }
                w.println(r.name() + ": " + r.outcome() + (r.detail().isEmpty() ? "" : ": " + r.detail()));
            }
        }
        pool.shutdown();
        System.out.println("units " + topLevel.size() + " missing " + missing + " fallback " + fallback + " compiled "
                + compiled + " same " + same);
    }

    private static JavaCompiler javac() {
        return javax.tools.ToolProvider.getSystemJavaCompiler();
    }

    private static Result check(String name, List<String> all, Path jar, String classpath, Path sources, Path work,
                                Path out, StandardJavaFileManager manager) throws IOException {
        Path unit = sources.resolve(name + ".java");
        if (!Files.isRegularFile(unit)) return new Result(name, "missing", "");
        String text = new String(Files.readAllBytes(unit), StandardCharsets.ISO_8859_1);
        if (FALLBACK.matcher(text).find()) return new Result(name, "fallback", "");
        Files.createDirectories(out);
        StringWriter errors = new StringWriter();
        List<String> options = List.of("-d", out.toString(), "-cp", classpath, "-sourcepath",
                work.resolve("empty").toString(), "-implicit:none", "-proc:none", "-nowarn", "-Xlint:none",
                "-encoding", "UTF-8", "-Xmaxerrs", "3", "-XDsuppressNotes");
        boolean ok;
        try {
            ok = javac().getTask(errors, manager, null, options, null, manager.getJavaFileObjects(unit)).call();
        } catch (RuntimeException e) {
            ok = false;
            errors.write("javac: " + e);
        }
        try {
            if (!ok) return new Result(name, "does not compile", firstError(errors.toString()));
            TreeSet<String> produced = new TreeSet<>();
            try (Stream<Path> files = Files.walk(out)) {
                for (Path p : (Iterable<Path>) files.filter(f -> f.toString().endsWith(".class"))::iterator) {
                    String rel = out.relativize(p).toString();
                    if (!isSynthetic(Files.readAllBytes(p))) produced.add(rel.substring(0, rel.length() - ".class".length()));
                }
            }
            TreeSet<String> original = new TreeSet<>();
            for (String n : all) if (n.equals(name) || n.startsWith(name + "$")) original.add(n);
            if (!produced.equals(original)) {
                TreeSet<String> lost = new TreeSet<>(original), added = new TreeSet<>(produced);
                lost.removeAll(produced);
                added.removeAll(original);
                return new Result(name, "declarations differ", "classes lost " + lost + " added " + added);
            }
            for (String c : produced) {
                List<String> a = declarations(jar.toString(), c, classBytes(jar.toString(), c));
                List<String> b = declarations(out.toString(), c, classBytes(out.toString(), c));
                if (!a.equals(b)) {
                    List<String> onlyA = new ArrayList<>(a), onlyB = new ArrayList<>(b);
                    onlyA.removeAll(b);
                    onlyB.removeAll(a);
                    return new Result(name, "declarations differ", c + ": lost " + onlyA + " added " + onlyB);
                }
            }
            return new Result(name, "same", "");
        } finally {
            try (Stream<Path> files = Files.walk(out)) {
                files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
    }

    /** Whether a class file's access flags say ACC_SYNTHETIC: they follow the constant pool. */
    static boolean isSynthetic(byte[] b) {
        java.nio.ByteBuffer buf = java.nio.ByteBuffer.wrap(b);
        try {
            skipPool(buf);
            return (buf.getShort() & 0x1000) != 0;
        } catch (RuntimeException e) {
            return false;
        }
    }

    private static void skipPool(java.nio.ByteBuffer buf) {
        buf.position(8);
        int count = buf.getShort() & 0xFFFF;
        for (int i = 1; i < count; i++) {
            int tag = buf.get();
            switch (tag) {
                case 1 -> {
                    int length = buf.getShort() & 0xFFFF;
                    buf.position(buf.position() + length);
                }
                case 7, 8, 16, 19, 20 -> buf.position(buf.position() + 2);
                case 15 -> buf.position(buf.position() + 3);
                case 3, 4, 9, 10, 11, 12, 17, 18 -> buf.position(buf.position() + 4);
                case 5, 6 -> { buf.position(buf.position() + 8); i++; }
                default -> throw new IllegalArgumentException("constant pool tag " + tag);
            }
        }
    }

    /**
     * For each field and then each method, in the class file's order (javap's), whether it is
     * ACC_SYNTHETIC; null when the class file cannot be read so far.
     */
    static boolean[] syntheticMembers(byte[] b) {
        java.nio.ByteBuffer buf = java.nio.ByteBuffer.wrap(b);
        try {
            skipPool(buf);
            buf.position(buf.position() + 6);
            int interfaces = buf.getShort() & 0xFFFF;
            buf.position(buf.position() + 2 * interfaces);
            List<Boolean> synthetic = new ArrayList<>();
            for (int kind = 0; kind < 2; kind++) {
                int count = buf.getShort() & 0xFFFF;
                for (int m = 0; m < count; m++) {
                    synthetic.add((buf.getShort() & 0x1000) != 0);
                    buf.position(buf.position() + 4);
                    int attributes = buf.getShort() & 0xFFFF;
                    for (int a = 0; a < attributes; a++) {
                        buf.position(buf.position() + 2);
                        int length = buf.getInt();
                        buf.position(buf.position() + length);
                    }
                }
            }
            boolean[] out = new boolean[synthetic.size()];
            for (int i = 0; i < out.length; i++) out[i] = synthetic.get(i);
            return out;
        } catch (RuntimeException e) {
            return null;
        }
    }

    private static String firstError(String errors) {
        for (String line : errors.split("\n")) if (line.contains("error:")) return line.substring(line.indexOf("error:"));
        return errors.lines().findFirst().orElse("");
    }

    /**
     * javap -p's lines for one class, sorted, without the source file line and the compiler's own
     * members: those whose names hold '$' and those marked ACC_SYNTHETIC (javac 8's access
     * constructors Outer(Outer$1), bridges), which javap lists one a line in the class file's order.
     */
    private static List<String> declarations(String classpath, String binaryName, byte[] classFile) {
        StringWriter text = new StringWriter();
        PrintWriter w = new PrintWriter(text);
        ToolProvider.findFirst("javap").orElseThrow().run(w, w, "-p", "-cp", classpath, binaryName.replace('/', '.'));
        w.flush();
        List<String> body = new ArrayList<>();
        List<String> lines = new ArrayList<>();
        boolean inBody = false;
        for (String line : text.toString().split("\n")) {
            String t = line.trim();
            if (t.isEmpty() || t.startsWith("Compiled from")) continue;
            if (inBody && !t.equals("}")) body.add(t);
            else lines.add(t);
            if (t.endsWith("{")) inBody = true;
        }
        boolean[] synthetic = syntheticMembers(classFile);
        for (int i = 0; i < body.size(); i++) {
            String t = body.get(i);
            if (synthetic != null && synthetic.length == body.size() && synthetic[i]) continue;
            if (t.endsWith(";") && memberName(t).contains("$")) continue;
            lines.add(t);
        }
        lines.sort(null);
        return lines;
    }

    /** The bytes of a class in a jar or under a folder. */
    private static byte[] classBytes(String where, String binaryName) throws IOException {
        Path path = Path.of(where);
        if (Files.isDirectory(path)) return Files.readAllBytes(path.resolve(binaryName + ".class"));
        try (ZipFile zip = new ZipFile(path.toFile())) {
            var entry = zip.getEntry(binaryName + ".class");
            if (entry == null) return new byte[0];
            try (var in = zip.getInputStream(entry)) {
                return in.readAllBytes();
            }
        }
    }

    private static String memberName(String member) {
        int paren = member.indexOf('(');
        String head = paren >= 0 ? member.substring(0, paren) : member.substring(0, member.length() - 1);
        return head.substring(head.lastIndexOf(' ') + 1);
    }
}
