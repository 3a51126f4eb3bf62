// The control end to end on the headless framework: a typed digit, the layout,
// the Text read and write, the property bag, a form of a thousand controls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/platform/headless/property_bag.hpp>
#include "allocation_counter.hpp"

namespace {

using tarvik::Tarvik;
using tarvik::headless::HeadlessForm;
using tarvik::headless::HeadlessSite;
using tarvik::platform::Box;

struct Form {
    Form() {
        tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(1998, 4, 15);
        site = &form.AddSite("T1");
        control = std::make_unique<Tarvik>(*site);
        site->InitNew();
    }
    HeadlessForm form;
    HeadlessSite* site;
    std::unique_ptr<Tarvik> control;
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(tarvik::bench::Allocations() - before) /
                                                     static_cast<double>(state.iterations()));
}

// Framework calls per operation, and the deepest nesting of resize handlers (each
// runs a nested LayoutAll, so layouts nest one deeper than that).
void ReportFrameworkCalls(benchmark::State& state, HeadlessForm& form) {
    const tarvik::headless::FrameworkCounters& c = form.Counters();
    const double n = static_cast<double>(state.iterations());
    state.counters["moves/op"] = static_cast<double>(c.moves) / n;
    state.counters["widths/op"] = static_cast<double>(c.textWidths) / n;
    state.counters["writes/op"] = static_cast<double>(c.textWrites) / n;
    state.counters["resizes/op"] = static_cast<double>(c.resizes) / n;
    state.counters["layoutDepth"] = 1 + c.deepestResizeNesting;
}

// One whole keystroke into `box` over its whole text, alternating two digits
// so that every keystroke really changes the box.
void TypeDigit(benchmark::State& state, Box box, const char* digits) {
    Form f;
    f.form.Focus(*f.site, box);
    tarvik::platform::TextBox& target = f.site->BoxOf(box);
    size_t i = 0;
    f.form.Counters() = {};
    const auto before = tarvik::bench::Allocations();
    for (auto _ : state) {
        f.form.Select(*f.site, box, 0, static_cast<int32_t>(target.Text().size()));
        const char digit[2] = {digits[i++ & 1], 0};
        f.form.Type(digit);
    }
    ReportAllocations(state, before);
    ReportFrameworkCalls(state, f.form);
}

void BM_TypeDayDigit(benchmark::State& state) { TypeDigit(state, Box::Text1, "78"); }
void BM_TypeMonthDigit(benchmark::State& state) { TypeDigit(state, Box::Text2, "34"); }
void BM_TypeYearDigit(benchmark::State& state) { TypeDigit(state, Box::Text3, "56"); }

// "4" then "5" in the day box: the second digit is refused and the day restored
// (two keystrokes an iteration).
void BM_TypeRefusedDigit(benchmark::State& state) {
    Form f;
    f.form.Focus(*f.site, Box::Text1);
    f.form.Counters() = {};
    const auto before = tarvik::bench::Allocations();
    for (auto _ : state) {
        f.form.Select(*f.site, Box::Text1, 0, 2);
        f.form.Type("4");
        f.form.Type("5");
    }
    ReportAllocations(state, before);
    ReportFrameworkCalls(state, f.form);
}

void BM_LayoutAll(benchmark::State& state) {
    Form f;
    const auto before = tarvik::bench::Allocations();
    for (auto _ : state) f.control->SetAutoSize(tarvik::kFalse);  // LayoutAll and its notice
    ReportAllocations(state, before);
}

void BM_TextRead(benchmark::State& state) {
    Form f;
    const auto before = tarvik::bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(f.control->Text());
    ReportAllocations(state, before);
}

void BM_TextWrite(benchmark::State& state) {
    Form f;
    const tarvik::Variant dates[] = {tarvik::Variant("31/1/1998"), tarvik::Variant("15/2/1998")};
    size_t i = 0;
    const auto before = tarvik::bench::Allocations();
    for (auto _ : state) f.control->SetText(dates[i++ & 1]);
    ReportAllocations(state, before);
}

void BM_WriteProperties(benchmark::State& state) {
    Form f;
    for (auto _ : state) {
        tarvik::headless::MemoryBag bag;
        f.site->Save(bag);
        benchmark::DoNotOptimize(bag);
    }
}

void BM_ReadProperties(benchmark::State& state) {
    tarvik::headless::MemoryBag bag;
    {
        Form f;
        f.site->Save(bag);
    }
    for (auto _ : state) {
        HeadlessForm form;
        HeadlessSite& site = form.AddSite("T1");
        Tarvik control(site);
        site.Load(bag);
    }
}

void BM_InstanceMemory(benchmark::State& state) {
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        HeadlessForm form;
        const auto before = tarvik::bench::AllocatedBytes();
        HeadlessSite& site = form.AddSite("T1");
        Tarvik control(site);
        site.InitNew();
        bytes = tarvik::bench::AllocatedBytes() - before + sizeof(Tarvik);
    }
    state.counters["bytes/control"] = static_cast<double>(bytes);
}

// A form of 1,000 controls, loaded from and saved to bag files.
void BM_ThousandControls(benchmark::State& state, bool load) {
    const auto folder = std::filesystem::temp_directory_path() / "tarvik-bench-form";
    std::filesystem::create_directories(folder);
    constexpr int kControls = 1000;
    {
        Form f;
        tarvik::headless::MemoryBag bag;
        f.site->Save(bag);
        for (int i = 0; i < kControls; ++i)
            tarvik::headless::WriteBagFile(folder / ("T" + std::to_string(i) + ".bag"), bag);
    }
    for (auto _ : state) {
        HeadlessForm form;
        std::vector<std::unique_ptr<Tarvik>> controls;
        controls.reserve(kControls);
        for (int i = 0; i < kControls; ++i) {
            const std::string name = "T" + std::to_string(i);
            HeadlessSite& site = form.AddSite(name);
            controls.push_back(std::make_unique<Tarvik>(site));
            tarvik::headless::MemoryBag bag = tarvik::headless::ReadBagFile(folder / (name + ".bag"));
            site.Load(bag);
        }
        if (!load) {
            for (int i = 0; i < kControls; ++i) {
                tarvik::headless::MemoryBag bag;
                form.Sites()[static_cast<size_t>(i)]->Save(bag);
                tarvik::headless::WriteBagFile(folder / ("T" + std::to_string(i) + ".bag"), bag);
            }
        }
    }
    std::filesystem::remove_all(folder);
}
void BM_LoadThousandControls(benchmark::State& state) { BM_ThousandControls(state, true); }
void BM_LoadAndSaveThousandControls(benchmark::State& state) { BM_ThousandControls(state, false); }

}  // namespace

BENCHMARK(BM_TypeDayDigit);
BENCHMARK(BM_TypeMonthDigit);
BENCHMARK(BM_TypeYearDigit);
BENCHMARK(BM_TypeRefusedDigit);
BENCHMARK(BM_LayoutAll);
BENCHMARK(BM_TextRead);
BENCHMARK(BM_TextWrite);
BENCHMARK(BM_WriteProperties);
BENCHMARK(BM_ReadProperties);
BENCHMARK(BM_InstanceMemory)->Iterations(3);
BENCHMARK(BM_LoadThousandControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveThousandControls)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
