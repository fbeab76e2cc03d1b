/*
 * Tests how CClassLocator finds the file or archive entry of one class, starting from another
 * class that is on show. MakeSources builds one source of each kind (jar, jmod, runtime image,
 * package tree, flat folder) and MakeJdk a small JDK home in either layout. The table of cases
 * runs Locate without a JDK, so only the source can answer; the later tests add FindJdkClasses,
 * whose result is what Locate takes as its last argument. Places inside a container are written as
 * its path, "!/" and the entry.
 */
#include "ClassLocator.h"
#include "ImageMaker.h"
#include "Requirement.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Just the four magic bytes that start a class file. Locating must work by names and paths, as
// there is nothing more in these files to parse.
const Bytes kClass = {0xCA, 0xFE, 0xBA, 0xBE};

// A class named from another one, each in a source: found where the source keeps it.
struct SLocateCase {
    const char* name;
    const char* shown;   // relative to the test's folder
    // Needed beside the path: its package tells how much of shown is package folders and how much
    // is the root before them.
    const char* shownName;
    const char* wanted;
    const char* found;   // relative to the test's folder; empty: nowhere
};

void PrintTo(const SLocateCase& row, std::ostream* out)
{
    *out << row.name;
}

const SLocateCase kLocateCases[] = {
    {"JarSamePackage", "lib.jar!/org/example/Derived.class", "org.example.Derived", "org.example.Base",
     "lib.jar!/org/example/Base.class"},
    {"JarOtherPackage", "lib.jar!/org/example/Derived.class", "org.example.Derived", "other.Thing",
     "lib.jar!/other/Thing.class"},
    {"JarNested", "lib.jar!/org/example/Derived.class", "org.example.Derived", "org.example.Base$Inner",
     "lib.jar!/org/example/Base$Inner.class"},
    {"JarMissing", "lib.jar!/org/example/Derived.class", "org.example.Derived", "org.example.Gone", ""},
    // Not a jar's own class: one that sits in another folder of the jar.
    {"JarCopyElsewhere", "lib.jar!/org/example/Derived.class", "org.example.Derived", "java.lang.Object", ""},
    {"MultiReleaseOwnVersionFirst", "lib.jar!/META-INF/versions/11/org/example/Derived.class",
     "org.example.Derived", "org.example.Base", "lib.jar!/META-INF/versions/11/org/example/Base.class"},
    {"MultiReleaseThenTop", "lib.jar!/META-INF/versions/11/org/example/Derived.class", "org.example.Derived",
     "other.Thing", "lib.jar!/other/Thing.class"},
    {"JmodClassesFolder", "lib.jmod!/classes/org/example/Derived.class", "org.example.Derived",
     "org.example.Base", "lib.jmod!/classes/org/example/Base.class"},
    {"ImageSameModule", "modules!/m.one/org/example/Derived.class", "org.example.Derived", "org.example.Base",
     "modules!/m.one/org/example/Base.class"},
    {"ImageOtherModule", "modules!/m.one/org/example/Derived.class", "org.example.Derived", "other.Thing",
     "modules!/m.two/other/Thing.class"},
    {"FolderPackageRoot", "tree/org/example/Derived.class", "org.example.Derived", "other.Thing",
     "tree/other/Thing.class"},
    {"FileBesideInItsPackage", "flat/Derived.class", "org.example.Derived", "org.example.Base",
     "flat/Base.class"},
    {"FileBesideInAnotherPackage", "flat/Derived.class", "org.example.Derived", "other.Base", ""},
    {"NoName", "lib.jar!/org/example/Derived.class", "org.example.Derived", "", ""},
};

class ClassLocatorTest : public CTempDirTest
{
protected:
    void Put(const fs::path& path, const Bytes& bytes = kClass)
    {
        fs::create_directories(path.parent_path());
        CZipMaker::WriteFile(path, bytes);
    }

    void MakeSources()
    {
        // Base exists both at the top and under versions/11, so the case can tell which was taken;
        // other/Thing exists at the top only and forces the second step.
        CZipMaker::Write(m_dir / "lib.jar", {{"org/example/Derived.class", kClass},
                                              {"org/example/Base.class", kClass},
                                              {"org/example/Base$Inner.class", kClass},
                                              {"other/Thing.class", kClass},
                                              {"shaded/java/lang/Object.class", kClass},
                                              {"META-INF/versions/11/org/example/Derived.class", kClass},
                                              {"META-INF/versions/11/org/example/Base.class", kClass}});
        // A jmod is a zip archive behind a 4-byte header.
        CZipMaker::Write(m_dir / "lib.jmod", {{"classes/org/example/Derived.class", kClass},
                                               {"classes/org/example/Base.class", kClass}});
        Bytes jmod = {'J', 'M', 1, 0};
        const Bytes zip = CZipMaker::ReadFile(m_dir / "lib.jmod");
        jmod.insert(jmod.end(), zip.begin(), zip.end());
        CZipMaker::WriteFile(m_dir / "lib.jmod", jmod);

        // Two modules with one package each, so a class of the other package can only come from
        // the other module.
        CImageMaker image;
        image.AddClass("m.one", "org/example", "Derived", kClass);
        image.AddClass("m.one", "org/example", "Base", kClass);
        image.AddClass("m.two", "other", "Thing", kClass);
        CZipMaker::WriteFile(m_dir / "modules", image.Build());

        Put(m_dir / "tree/org/example/Derived.class");
        Put(m_dir / "tree/other/Thing.class");
        Put(m_dir / "flat/Derived.class");
        Put(m_dir / "flat/Base.class");
    }

    // A JDK's home with its classes in a runtime image or, without one, in jmods.
    fs::path MakeJdk(const std::string& name, bool withImage)
    {
        const fs::path home = m_dir / name;
        // No program, only something for a PATH link to lead to; the JDK's home is the folder
        // above bin.
        Put(home / "bin" / "java");
        if (withImage) {
            CImageMaker image;
            image.AddClass("java.base", "java/lang", "Object", kClass);
            image.AddClass("java.sql", "java/sql", "Date", kClass);
            Put(home / "lib" / "modules", image.Build());
        } else {
            // Only java.base exists in this layout, so java.sql lookups need the image.
            fs::create_directories(home / "jmods");
            Bytes jmod = {'J', 'M', 1, 0};
            CZipMaker::Write(home / "jmods" / "java.base.jmod", {{"classes/java/lang/Object.class", kClass}});
            const Bytes zip = CZipMaker::ReadFile(home / "jmods" / "java.base.jmod");
            jmod.insert(jmod.end(), zip.begin(), zip.end());
            CZipMaker::WriteFile(home / "jmods" / "java.base.jmod", jmod);
        }
        return home;
    }
};

class ClassLocatorCaseTest : public ClassLocatorTest, public ::testing::WithParamInterface<SLocateCase>
{
};

TEST_P(ClassLocatorCaseTest, LooksInTheSourceOfTheClassShown)
{
    const SLocateCase& row = GetParam();
    MakeSources();
    // The empty last argument means no JDK to fall back on, so a class the source lacks yields an
    // empty string, java.lang.Object included.
    const std::string found =
        CClassLocator::Locate((m_dir / row.shown).string(), row.shownName, row.wanted, std::string());
    // An empty found is taken by itself, since joining it to m_dir would give the folder's path
    // and not an empty string.
    EXPECT_EQ(found, *row.found ? (m_dir / row.found).string() : std::string());
}

INSTANTIATE_TEST_SUITE_P(Sources, ClassLocatorCaseTest, ::testing::ValuesIn(kLocateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassLocatorTest, FindsTheJdkFromJavaHomeElseFromThePathThroughLinks)
{
    const fs::path imageJdk = MakeJdk("image-jdk", true);
    const fs::path jmodsJdk = MakeJdk("jmods-jdk", false);
    // As /usr/bin/java leads through /etc/alternatives into the JDK.
    fs::create_directories(m_dir / "alternatives");
    // The first of two links in a row: usr-bin/java leads to alternatives/java and that to
    // jmods-jdk/bin/java. The home only appears once both are resolved.
    fs::create_symlink(jmodsJdk / "bin" / "java", m_dir / "alternatives" / "java");
    fs::create_directories(m_dir / "usr-bin");
    fs::create_symlink(m_dir / "alternatives" / "java", m_dir / "usr-bin" / "java");
    // A folder that does not exist and an empty element come before the useful one and must be
    // passed over.
    const std::string path = (m_dir / "nothing").string() + "::" + (m_dir / "usr-bin").string();

    // JAVA_HOME wins although the PATH leads to another JDK. The result is a file, lib/modules,
    // for an image and the jmods folder for the other layout.
    EXPECT_EQ(CClassLocator::FindJdkClasses(imageJdk.string(), path), (imageJdk / "lib" / "modules").string());
    EXPECT_EQ(CClassLocator::FindJdkClasses("", path), (jmodsJdk / "jmods").string());
    // A JAVA_HOME that holds no JDK gives way to the PATH.
    EXPECT_EQ(CClassLocator::FindJdkClasses((m_dir / "nothing").string(), path), (jmodsJdk / "jmods").string());
    EXPECT_EQ(CClassLocator::FindJdkClasses("", (m_dir / "nothing").string()), "");
}

TEST_F(ClassLocatorTest, FallsBackToTheJdkInAnyModule)
{
    MakeSources();
    const fs::path imageJdk = MakeJdk("image-jdk", true);
    const fs::path jmodsJdk = MakeJdk("jmods-jdk", false);
    const std::string shown = (m_dir / "lib.jar!/org/example/Derived.class").string();
    const std::string modules = (imageJdk / "lib" / "modules").string();
    const std::string jmods = (jmodsJdk / "jmods").string();

    // The caller never names a module: java.lang.Object comes out of java.base and java.sql.Date
    // out of java.sql.
    EXPECT_EQ(CClassLocator::Locate(shown, "org.example.Derived", "java.lang.Object", modules),
              modules + "!/java.base/java/lang/Object.class");
    EXPECT_EQ(CClassLocator::Locate(shown, "org.example.Derived", "java.sql.Date", modules),
              modules + "!/java.sql/java/sql/Date.class");
    EXPECT_EQ(CClassLocator::Locate(shown, "org.example.Derived", "java.lang.Object", jmods),
              jmods + "/java.base.jmod!/classes/java/lang/Object.class");
    // The source comes first, and a class from nowhere is looked for in the JDK alone.
    EXPECT_EQ(CClassLocator::Locate(shown, "org.example.Derived", "org.example.Base", modules),
              (m_dir / "lib.jar!/org/example/Base.class").string());
    EXPECT_EQ(CClassLocator::Locate("", "", "java.lang.Object", modules),
              modules + "!/java.base/java/lang/Object.class");
    EXPECT_EQ(CClassLocator::Locate(shown, "org.example.Derived", "java.lang.Gone", modules), "");
}

TEST_F(ClassLocatorTest, FindsObjectInAnInstalledJdk)
{
    const char* const jdk = "/usr/lib/jvm/java-17-openjdk-amd64";
    // The test needs the image layout, since the expected paths below put the module right after
    // classes.
    if (!fs::exists(fs::path(jdk) / "lib" / "modules"))
        TESSARIN_REQUIREMENT_MISSING(std::string("no JDK at ") + jdk);
    // With an empty PATH only the given home can supply the classes.
    const std::string classes = CClassLocator::FindJdkClasses(jdk, "");
    EXPECT_EQ(CClassLocator::Locate("", "", "java.lang.Object", classes),
              classes + "!/java.base/java/lang/Object.class");
    EXPECT_EQ(CClassLocator::Locate("", "", "java.sql.Connection", classes),
              classes + "!/java.sql/java/sql/Connection.class");
}

} // namespace
