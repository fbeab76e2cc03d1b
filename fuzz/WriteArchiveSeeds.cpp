// Writes the archive fuzzer's seeds into a folder: small jars and jmods made
// from the test fixtures, stored and deflated, with folders and other files.
#include "Fixtures.h"
#include "ZipMaker.h"

#include <cstdio>
#include <filesystem>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<CZipMaker::Entry> entries = {
        {"META-INF/MANIFEST.MF", {'M', 'a', 'n', 'i', 'f', 'e', 's', 't', '\n'}},
        {"org/", {}},
        {"org/Simple.class", ReadFixture("Simple.class")},
        {"org/Shape.class", ReadFixture("Shape.class"), false},
        {"META-INF/versions/11/org/Point.class", ReadFixture("Point.class")},
    };
    CZipMaker::Write(folder / "lib.jar", entries);
    CZipMaker::Write(folder / "one.jar", {{"module-info.class", ReadFixture("module-info.class"), false}});
    std::vector<std::uint8_t> jmod = {'J', 'M', 0x01, 0x00};
    const auto zip = CZipMaker::ReadFile(folder / "lib.jar");
    jmod.insert(jmod.end(), zip.begin(), zip.end());
    CZipMaker::WriteFile(folder / "lib.jmod", jmod);
    return 0;
}
