// Decode throughput and signature text rate. Run with
//   build-c-bench/bench/tessarin_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "Diagnostics.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "LargeClass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Image = std::vector<std::uint8_t>;

Image ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Image(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<Image>& Fixtures()
{
    static const std::vector<Image> images = [] {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(TESSARIN_FIXTURES_DIR))
            if (entry.path().extension() == ".class")
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        std::vector<Image> result;
        for (const auto& path : paths)
            result.push_back(ReadFile(path));
        return result;
    }();
    return images;
}

const Image& Large()
{
    static const Image image = SLargeClass{}.Build();
    return image;
}

// Records that already hold their images, as after LoadImage; copies of the
// same images, so every Parse starts from a fresh record.
std::vector<std::unique_ptr<CJavaClass>> Loaded(const std::vector<Image>& images, int copies)
{
    std::vector<std::unique_ptr<CJavaClass>> records;
    for (int i = 0; i < copies; ++i)
        for (const auto& image : images) {
            records.push_back(std::make_unique<CJavaClass>());
            records.back()->LoadBuffer(image);
        }
    return records;
}

// Times Parse alone: loading the images and releasing the records happen with the clock stopped.
void DecodeImages(benchmark::State& state, const std::vector<Image>& images, int copies)
{
    const CDiagnostics::CScope quiet({});
    std::size_t bytes = 0;
    for (const auto& image : images)
        bytes += image.size();
    for (auto _ : state) {
        state.PauseTiming();
        auto records = Loaded(images, copies);
        state.ResumeTiming();
        for (auto& record : records)
            record->Parse();
        state.PauseTiming();
        benchmark::DoNotOptimize(records.back()->m_members.data());
        records.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes * static_cast<std::size_t>(copies)));
}

// Every fixture once per copy; enough copies that stopping the clock costs little beside the parsing.
void BM_DecodeFixtures(benchmark::State& state)
{
    DecodeImages(state, Fixtures(), 50);
    state.counters["files"] = static_cast<double>(Fixtures().size());
}
BENCHMARK(BM_DecodeFixtures)->Unit(benchmark::kMillisecond);

void BM_DecodeLarge(benchmark::State& state)
{
    // A generator fault would time a parse that stops early.
    CJavaClass check;
    check.LoadBuffer(Large());
    {
        const CDiagnostics::CScope quiet({});
        check.Parse();
    }
    if (check.StoppedEarly() || check.m_members.size() != 60000) {
        state.SkipWithError(("the large class does not decode whole: " + check.m_stopReason).c_str());
        return;
    }
    DecodeImages(state, {Large()}, 1);
    state.counters["bytes"] = static_cast<double>(Large().size());
}
BENCHMARK(BM_DecodeLarge)->Unit(benchmark::kMillisecond);

// Every member of the large class, written as the list shows it; the argument is the full-names switch.
void BM_MemberSignature(benchmark::State& state)
{
    const CDiagnostics::CScope quiet({});
    CJavaClass javaClass;
    javaClass.LoadBuffer(Large());
    javaClass.Parse();
    const bool fullNames = state.range(0) != 0;
    for (auto _ : state)
        for (const auto& member : javaClass.m_members)
            benchmark::DoNotOptimize(MemberSignature(member, fullNames));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * javaClass.m_members.size()));
}
BENCHMARK(BM_MemberSignature)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
