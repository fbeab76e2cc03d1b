import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;

// Runs the main of every class named, one after another in one JVM, and writes
// each one's output after a line naming it, so that one run compares them all.
public class CorpusRunner {
    public static void main(String[] args) throws Exception {
        PrintStream original = System.out;
        for (String name : args) {
            ByteArrayOutputStream buffer = new ByteArrayOutputStream();
            PrintStream capture = new PrintStream(buffer, true, "UTF-8");
            System.setOut(capture);
            String failure = "";
            try {
                Class.forName(name).getMethod("main", String[].class).invoke(null, (Object) new String[0]);
            } catch (InvocationTargetException e) {
                failure = "threw " + e.getCause();
            } catch (Throwable e) {
                failure = "could not run: " + e;
            }
            System.setOut(original);
            capture.flush();
            original.println("=== " + name);
            original.print(buffer.toString("UTF-8"));
            if (!failure.isEmpty())
                original.println(failure);
        }
    }
}
