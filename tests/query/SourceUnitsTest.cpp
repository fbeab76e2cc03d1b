// The classes of a unit of source: a class read alone finds its nested classes
// beside it, whatever holds it, and the classes of one source make one unit per
// top-level class.
#include "Diagnostics.h"
#include "Fixtures.h"
#include "ImageMaker.h"
#include "ScratchFolder.h"
#include "SourceUnits.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kNested = {"Outer$Inner", "Outer$Nested"};

bool HoldsTheNestedClasses(const SSourceUnit& unit)
{
    // The four spaces before Inner ask for it indented inside Outer's body, and static can stand
    // only on a nested class, so classes written side by side would not pass.
    return unit.text.find("public class Outer {") != std::string::npos &&
           unit.text.find("    public class Inner {") != std::string::npos &&
           unit.text.find("static class Nested {") != std::string::npos;
}

// A zip archive of the three classes under folder (empty or ending in '/').
void WriteZip(const fs::path& path, const std::string& folder, bool withNested = true)
{
    // Outer always goes under folder. With withNested false just the other two move to elsewhere/,
    // so the archive still holds all three and a lookup by bare name would find them.
    std::vector<CZipMaker::Entry> entries = {{folder + "Outer.class", ReadFixture("Outer.class")}};
    // The same names in another folder are not beside it.
    for (const std::string& name : kNested)
        entries.push_back({(withNested ? folder : "elsewhere/") + name + ".class", ReadFixture(name + ".class")});
    CZipMaker::Write(path, entries);
}

}  // namespace

TEST(SourceUnitsTest, AClassAloneBringsItsNestedClassesFromBesideIt)
{
    const CDiagnostics::CScope quiet({});
    CScratchFolder scratch("units");
    WriteZip(scratch / "lib.jar", "");
    WriteZip(scratch / "deep.zip", "org/example/");
    WriteZip(scratch / "apart.jar", "", false);
    // The module m.one given here is the first folder after "!/" in the path of the last case.
    CImageMaker image;
    image.AddClass("m.one", "", "Outer", ReadFixture("Outer.class"));
    for (const std::string& name : kNested)
        image.AddClass("m.one", "", name, ReadFixture(name + ".class"));
    scratch.Write("modules", image.Build());

    struct SCase {
        std::string path;
        bool nested;
    };
    const std::vector<SCase> cases = {
        {FixturePath("Outer.class"), true},
        {(scratch / "lib.jar").string() + "!/Outer.class", true},
        {(scratch / "deep.zip").string() + "!/org/example/Outer.class", true},
        {(scratch / "apart.jar").string() + "!/Outer.class", false},
        {(scratch / "modules").string() + "!/m.one/Outer.class", true},
    };
    for (const SCase& c : cases) {
        // Outer is parsed from the same fixture each time and just the path changes, so the path
        // decides where its nested classes are looked for.
        const SSourceUnit unit = CSourceUnits::DecompileAlone(c.path, ParseFixture("Outer.class"));
        EXPECT_EQ(HoldsTheNestedClasses(unit), c.nested) << c.path << "\n" << unit.text;
        // This matters for apart.jar: without its nested classes Outer must still be written.
        EXPECT_NE(unit.text.find("public class Outer {"), std::string::npos) << c.path << "\n" << unit.text;
    }
}

TEST(SourceUnitsTest, TheClassesOfOneSourceMakeOneUnitPerTopLevelClass)
{
    const CDiagnostics::CScope quiet({});
    CSourceUnits units;
    // Outer$Inner comes before its top-level class, and Simple stands between Outer and
    // Outer$Nested, so grouping cannot rely on order or on neighbours.
    for (const std::string& name : {std::string("Outer$Inner"), std::string("Outer"), std::string("Simple"),
                                    std::string("Outer$Nested")})
        units.Add("lib.jar!/" + name + ".class", ParseFixture(name + ".class"));
    std::vector<std::string> written;
    units.Decompile([&](const CSourceUnits::SClass& top, SSourceUnit& unit) {
        written.push_back(top.name);
        if (top.name == "Outer") {
            EXPECT_TRUE(HoldsTheNestedClasses(unit)) << unit.text;
        }
        return true;
    });
    // Four classes give two units, as the nested ones get none of their own.
    EXPECT_EQ(written, (std::vector<std::string>{"Outer", "Simple"}));

    // false from the writer stops the rest.
    written.clear();
    units.Decompile([&](const CSourceUnits::SClass& top, SSourceUnit&) {
        written.push_back(top.name);
        return false;
    });
    EXPECT_EQ(written, std::vector<std::string>{"Outer"});
}
