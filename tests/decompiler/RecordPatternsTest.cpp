// Record patterns in instanceof, read from class files JDK 25's javac wrote for release 21 (kept
// in records21/, so that what is read does not change with the javac installed): every method
// decompiles, the source holds the patterns as the source had them, and where a JDK of 21 or
// later is installed the source compiles again and runs as the original does.
#include "ClassTree.h"
#include "JdkForTests.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path kClasses = fs::path(TESSARIN_DECOMPILER_TESTS) / "records21";

const char* const kShows[] = {
    "if (o instanceof RecordShapes.Line(RecordShapes.Point(int x1, int y1), RecordShapes.Point(int x2, int y2)) && "
    "x1 == x2) {",
    "return o instanceof RecordShapes.Line(RecordShapes.Point a, RecordShapes.Point b) ? ",
    "if (!(o instanceof RecordShapes.Point(int x, int y))) {\n            return -1;\n        }\n        return x * x + y * y;",
    "return o instanceof RecordShapes.Named(java.lang.String n, double w, long id) && w > 1.5 ? ",
    "while (o instanceof RecordShapes.Box(RecordShapes.Box(java.lang.Object inner))) {",
};

const SJdk* Jdk21OrLater()
{
    static const std::vector<SJdk> jdks = InstalledJdks();
    for (auto it = jdks.rbegin(); it != jdks.rend(); ++it)
        if (it->feature >= 21 && fs::exists(it->Tool("javac")))
            return &*it;
    return nullptr;
}

}  // namespace

TEST(DecompilerRecordPatternsTest, InstanceofPatternsAreWrittenAsTheSourceHadThem)
{
    CScratchFolder scratch("record-patterns");
    const fs::path source = SubFolder(scratch, "source");
    std::string error;
    ASSERT_TRUE(DecompileWhole(kClasses, source, "", error)) << error;
    const std::string text = ReadText(source / "RecordShapes.java");
    for (const char* shows : kShows)
        EXPECT_NE(text.find(shows), std::string::npos) << "the source does not show " << shows << "\n" << text;

    const SJdk* jdk = Jdk21OrLater();
    if (!jdk)
        GTEST_SKIP() << "no javac of 21 or later to compile the source again";
    const fs::path again = SubFolder(scratch, "again");
    SProgramRun run = RunProgram(jdk->Tool("javac"), {"--release", "21", "-nowarn", "-d", again.string(),
                                                      (source / "RecordShapes.java").string()});
    ASSERT_EQ(run.exitCode, 0) << "the decompiled unit does not compile:\n" << run.err << "\n" << text;
    const SProgramRun before = RunProgram(jdk->Tool("java"), {"-cp", kClasses.string(), "RecordShapes"});
    const SProgramRun after = RunProgram(jdk->Tool("java"), {"-cp", again.string(), "RecordShapes"});
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(after.out, before.out) << after.err;
}
