#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The fuzzers' entry points, built into this suite under names of their own.
extern "C" int FuzzClassFile(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzArchive(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzImage(const std::uint8_t* data, std::size_t size);
extern "C" int FuzzDecompiler(const std::uint8_t* data, std::size_t size);

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

// Every input that fuzzing or a hostile-input report found goes through the
// fuzzer that found it again, on every run and under the sanitizers.
void Replay(const char* folder, Entry entry)
{
    const auto dir = std::filesystem::path(TESSARIN_REGRESSION_DIR) / folder;
    int replayed = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

TEST(FuzzReplayTest, ClassFiles)
{
    Replay("classfile", FuzzClassFile);
}

TEST(FuzzReplayTest, Archives)
{
    Replay("archive", FuzzArchive);
}

TEST(FuzzReplayTest, RuntimeImages)
{
    Replay("image", FuzzImage);
}

TEST(FuzzReplayTest, Decompiler)
{
    Replay("decompiler", FuzzDecompiler);
}

} // namespace
