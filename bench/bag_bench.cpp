// Reading bag files as a host with many settings would write them: one key a
// line, and one text spread over many lines. Both must grow linearly.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/bag/property_bag.hpp>

namespace {

namespace fs = std::filesystem;

// A bag file of its own for one benchmark, removed afterwards.
class BagFile {
public:
    explicit BagFile(const std::string& text)
        : path_(fs::temp_directory_path() / ("tarvik-bench-" + std::to_string(::getpid()) + ".bag")) {
        tarvik::bag::ReplaceFileText(path_, text);
    }
    BagFile(const BagFile&) = delete;
    BagFile& operator=(const BagFile&) = delete;
    ~BagFile() { fs::remove(path_); }
    const fs::path& Path() const noexcept { return path_; }

private:
    fs::path path_;
};

void Read(benchmark::State& state, const std::string& text) {
    const BagFile file(text);
    for (auto _ : state) {
        tarvik::bag::MemoryBag bag = tarvik::bag::ReadBagFile(file.Path());
        benchmark::DoNotOptimize(bag);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Distinct keys, found again each time one is added: a scan per key would be quadratic.
void BM_ReadBagOfKeys(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "Clave" + std::to_string(i) + " = \"15/4/1998\"\n";
    Read(state, text);
}

// One text over many lines: recounting the quotes of the whole text at each line would be quadratic.
void BM_ReadBagTextOfLines(benchmark::State& state) {
    std::string text = "Nota = \"";
    for (int64_t i = 0; i < state.range(0); ++i) text += "line \"\"" + std::to_string(i) + "\"\"\n";
    text += "\"\n";
    Read(state, text);
}

}  // namespace

BENCHMARK(BM_ReadBagOfKeys)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ReadBagTextOfLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
