// The control end to end on the headless framework: a typed digit, the layout,
// the Text read and write, the property bag, a form of a thousand controls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/platform/key_codes.hpp>
#include "allocation_counter.hpp"

namespace {

using tarvik::Tarvik;
using tarvik::headless::HeadlessForm;
using tarvik::headless::HeadlessSite;
using tarvik::platform::Box;
using namespace tarvik::platform::keys;

struct Form {
    explicit Form(std::string name = "T1") {
        tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(1998, 4, 15);
        site = &form.AddSite(std::move(name));
        control = std::make_unique<Tarvik>(*site);
        site->InitNew();
    }
    HeadlessForm form;
    HeadlessSite* site;
    std::unique_ptr<Tarvik> control;
};

// 32 bytes: well past the standard string's inline buffer.
constexpr const char* kLongName = "FechaDeNacimientoDelAsegurado_01";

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

// Counts from here to the end of the benchmark: the set-up before it is not measured.
class Measured {
public:
    Measured(benchmark::State& state, HeadlessForm& form) : state_(state), form_(form) { form_.Counters() = {}; }
    ~Measured() {
        ReportAllocations(state_, before_);
        ReportFrameworkCalls(state_, form_);
    }
    Measured(const Measured&) = delete;
    Measured& operator=(const Measured&) = delete;

private:
    benchmark::State& state_;
    HeadlessForm& form_;
    std::uint64_t before_ = tarvik::bench::Allocations();
};

void Key(HeadlessForm& form, int16_t code) { form.KeyStroke(code, 0, std::nullopt); }
void Char(HeadlessForm& form, char c) { form.KeyStroke(static_cast<int16_t>(c), 0, static_cast<int16_t>(c)); }
void Backspace(HeadlessForm& form) { form.KeyStroke(kBackspace, 0, kBackspace); }

// One whole keystroke into `box`, a digit typed over the box's whole text,
// alternating two digits so that every keystroke really changes the box (its
// width stays: all digits are equally wide). The selection is placed as a mouse
// would, which raises nothing.
void TypeDigit(benchmark::State& state, Box box, const char* digits, std::string name = "T1") {
    Form f(std::move(name));
    f.form.Focus(*f.site, box);
    tarvik::platform::TextBox& target = f.site->BoxOf(box);
    size_t i = 0;
    const Measured measured(state, f.form);
    for (auto _ : state) {
        f.form.Select(*f.site, box, 0, static_cast<int32_t>(target.Text().size()));
        Char(f.form, digits[i++ & 1]);
    }
}

void BM_TypeDayDigit(benchmark::State& state) { TypeDigit(state, Box::Text1, "78"); }
void BM_TypeMonthDigit(benchmark::State& state) { TypeDigit(state, Box::Text2, "34"); }
void BM_TypeYearDigit(benchmark::State& state) { TypeDigit(state, Box::Text3, "56"); }
// The same under a name that does not fit a string's inline buffer: the run-mode
// Text read looks the control's extender up by that name at every keystroke.
void BM_TypeDayDigitLongName(benchmark::State& state) { TypeDigit(state, Box::Text1, "78", kLongName); }

// "5" typed after the "4" in the day box: "45" is refused, the message shown
// and the day restored to "4" (whose change handler runs again). One keystroke
// an iteration; the caret is put back after the "4" as a mouse would.
void BM_TypeRefusedDayDigit(benchmark::State& state) {
    Form f;
    f.form.Focus(*f.site, Box::Text1);
    f.form.Select(*f.site, Box::Text1, 0, 2);
    Char(f.form, '4');
    const Measured measured(state, f.form);
    for (auto _ : state) {
        f.form.Select(*f.site, Box::Text1, 1);
        Char(f.form, '5');
    }
}

// A letter typed into the day box: the surface's key filter drops it.
void BM_TypeFilteredLetter(benchmark::State& state) {
    Form f;
    f.form.Focus(*f.site, Box::Text1);
    const Measured measured(state, f.form);
    for (auto _ : state) Char(f.form, 'A');
}

// Keystrokes that change the day box's width: Backspace and a digit alternating,
// "15" -> "1" -> "15", one keystroke an iteration. With AutoSize on the frame
// follows the row both ways, so each keystroke resizes the frame and, nested in
// its handler, the surface.
void WidthChangingKeystroke(benchmark::State& state, bool autoSize) {
    Form f;
    if (autoSize) f.control->SetAutoSize(tarvik::kTrue);
    f.form.Focus(*f.site, Box::Text1);
    f.form.Select(*f.site, Box::Text1, 0, 2);
    Char(f.form, '1');
    Char(f.form, '5');
    size_t i = 0;
    const Measured measured(state, f.form);
    for (auto _ : state) {
        if (i++ & 1) {
            Char(f.form, '5');
        } else {
            Backspace(f.form);
        }
    }
}
void BM_WidthChangingKeystroke(benchmark::State& state) { WidthChangingKeystroke(state, false); }
void BM_WidthChangingKeystrokeAutoSize(benchmark::State& state) { WidthChangingKeystroke(state, true); }

// Left and Right alternating inside the year box, the caret in the middle:
// the box moves its caret, the control's handlers find nothing to do.
void BM_ArrowWithinBox(benchmark::State& state) {
    Form f;
    f.form.Focus(*f.site, Box::Text3);
    f.form.Select(*f.site, Box::Text3, 2);
    size_t i = 0;
    const Measured measured(state, f.form);
    for (auto _ : state) Key(f.form, (i++ & 1) ? kLeft : kRight);
}

// Right at the end of the day box takes the focus to the month box, Left at the
// start of the month box takes it back, alternating: each runs the day's or the
// month's leaving test and rewrite, and the entered box's selection on entry.
void BM_ArrowBetweenBoxes(benchmark::State& state) {
    Form f;
    f.form.Focus(*f.site, Box::Text1);
    size_t i = 0;
    const Measured measured(state, f.form);
    for (auto _ : state) {
        if (i++ & 1) {
            f.form.Select(*f.site, Box::Text2, 0);
            Key(f.form, kLeft);
        } else {
            f.form.Select(*f.site, Box::Text1, 2);
            Key(f.form, kRight);
        }
    }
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
        tarvik::bag::MemoryBag bag;
        f.site->Save(bag);
        benchmark::DoNotOptimize(bag);
    }
}

void BM_ReadProperties(benchmark::State& state) {
    tarvik::bag::MemoryBag bag;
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
    // A folder of this process's own: two runs at once must not empty each other's.
    const auto folder = std::filesystem::temp_directory_path() / ("tarvik-bench-form-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    constexpr int kControls = 1000;
    {
        Form f;
        tarvik::bag::MemoryBag bag;
        f.site->Save(bag);
        for (int i = 0; i < kControls; ++i) tarvik::bag::WriteBagFile(folder / ("T" + std::to_string(i) + ".bag"), bag);
    }
    for (auto _ : state) {
        HeadlessForm form;
        std::vector<std::unique_ptr<Tarvik>> controls;
        controls.reserve(kControls);
        for (int i = 0; i < kControls; ++i) {
            const std::string name = "T" + std::to_string(i);
            HeadlessSite& site = form.AddSite(name);
            controls.push_back(std::make_unique<Tarvik>(site));
            tarvik::bag::MemoryBag bag = tarvik::bag::ReadBagFile(folder / (name + ".bag"));
            site.Load(bag);
        }
        if (!load) {
            for (int i = 0; i < kControls; ++i) {
                tarvik::bag::MemoryBag bag;
                form.Sites()[static_cast<size_t>(i)]->Save(bag);
                tarvik::bag::WriteBagFile(folder / ("T" + std::to_string(i) + ".bag"), bag);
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
BENCHMARK(BM_TypeDayDigitLongName);
BENCHMARK(BM_TypeRefusedDayDigit);
BENCHMARK(BM_TypeFilteredLetter);
BENCHMARK(BM_WidthChangingKeystroke);
BENCHMARK(BM_WidthChangingKeystrokeAutoSize);
BENCHMARK(BM_ArrowWithinBox);
BENCHMARK(BM_ArrowBetweenBoxes);
BENCHMARK(BM_LayoutAll);
BENCHMARK(BM_TextRead);
BENCHMARK(BM_TextWrite);
BENCHMARK(BM_WriteProperties);
BENCHMARK(BM_ReadProperties);
BENCHMARK(BM_InstanceMemory)->Iterations(3);
BENCHMARK(BM_LoadThousandControls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveThousandControls)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
