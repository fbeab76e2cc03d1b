// Writes the runtime-image fuzzer's seeds into a folder: small images made from
// the test fixtures, with classes stored plain, zipped, with their strings
// shared, and both stacked, in both byte orders, beside the folder entries and
// other resources a real image lists.
#include "Fixtures.h"
#include "ImageMaker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The low four bits of kinds each add one class: 1 stored plain, 2 zipped, 4 with shared strings,
// 8 with both. So 15 gives all four, and the module-info class is there whatever the bits.
std::vector<std::uint8_t> Image(bool bigEndian, int kinds)
{
    CImageMaker maker;
    maker.m_bigEndian = bigEndian;
    const auto simple = ReadFixture("Simple.class");
    const auto shape = ReadFixture("Shape.class");
    const auto members = ReadFixture("Members.class");
    maker.AddClass("java.base", "", "module-info", ReadFixture("module-info.class"));
    if (kinds & 1)
        maker.AddClass("java.base", "a", "Simple", simple);
    // A packed class goes in with its length before packing, which the packed bytes alone do not
    // give here.
    if (kinds & 2)
        maker.Add("java.base", "a", "Shape", "class", maker.Zip(shape), true, shape.size());
    if (kinds & 4)
        maker.Add("java.base", "a/b", "Members", "class", maker.ShareStrings(members), true, members.size());
    if (kinds & 8) {
        // Strings are shared first and the result is zipped, so a reader has to undo the two in
        // reverse. The length given is still that of the original class, not of the form in
        // between.
        const auto shared = maker.ShareStrings(simple);
        maker.Add("jdk.demo", "b", "Simple", "class", maker.Zip(shared), true, simple.size());
    }
    maker.Add("java.base", "META-INF", "notes", "txt", {'n', 'o'});
    maker.Add("modules", "", "java.base", "", {});
    maker.Add("packages", "a", "java.base", "", {});
    return maker.Build();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Missing parent folders are made too, and a folder already there is no error; seeds of the
    // same name in it are overwritten.
    std::filesystem::create_directories(argv[1]);
    const struct {
        const char* name;
        bool bigEndian;
        int kinds;
    } seeds[] = {
        {"plain.jimage", false, 1},  {"zip.jimage", false, 2},      {"shared.jimage", false, 4},
        {"stacked.jimage", false, 8}, {"mixed.jimage", false, 15}, {"mixed-big.jimage", true, 15},
    };
    for (const auto& seed : seeds) {
        const auto bytes = Image(seed.bigEndian, seed.kinds);
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open fails this test as well, so one check covers both opening
        // and writing.
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}
