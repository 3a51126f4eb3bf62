// tarvik-wine-bench: a keystroke into the control placed in place in a real
// container against the same keystroke into a bare EDIT beside it, in one process,
// and into an EDIT alone in a frame that draws the rest of a date (one_box_frame.hpp).
// Batches of keystrokes alternate between the two sides (control, EDIT, control,
// ...), each keystroke timed with the performance counter from its delivery (posted
// messages, or the system's input) to an empty queue; then opening a form of many
// controls is timed against the bare windows they consist of, and counting passes
// show where the time goes.
//   tarvik-wine-bench [--keys N] [--batches B] [--census K] [--forms F] [--controls C]
//                     [--server FILE] [--trace K]
// With --trace it only types K keystrokes of each kind into each side, each pass
// between two marker lines on standard error, for run.sh to count the requests
// to the Wine server that Wine's trace shows between them.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include <tarvik/com/wide_text.hpp>
#include "bench_scene.hpp"
#include "form_open.hpp"
#include "form_window.hpp"
#include "message_census.hpp"
#include "performance_clock.hpp"
#include "posted_keys.hpp"
#include "sent_input.hpp"
#include "system_call_census.hpp"

namespace tarvik::winbench {

namespace {

struct Options {
    int keys = 200;     // keystrokes a batch (even: each variant ends where it began)
    int batches = 10;   // batches of each side
    int census = 100;   // keystrokes of each counting pass
    int trace = 0;      // keystrokes of each traced pass; none: time and count instead
    int forms = 5;      // forms opened of each kind
    int controls = 50;  // controls on each form
    std::wstring server;
};

// A kind of keystroke: what is set up before a batch and before each keystroke
// (neither timed nor counted), and the key of the i-th keystroke.
struct KeyVariant {
    const char* name;
    void (*ready)(HWND box);
    void (*before)(HWND box);
    WORD (*key)(int i);
};

void Select(HWND box, int start, int end) {
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    PumpUntilEmpty();
}

// "15": the last digit selected and typed over, by 6 and 5 in turn.
const KeyVariant kSameWidth{"same width", [](HWND) {}, [](HWND box) { Select(box, 1, 2); },
                            [](int i) -> WORD { return i % 2 == 0 ? '6' : '5'; }};
// "15" -> "1" -> "15": Backspace at the end, then the digit again.
const KeyVariant kWidthChange{"width change", [](HWND box) { Select(box, 2, 2); }, [](HWND) {},
                              [](int i) -> WORD { return i % 2 == 0 ? VK_BACK : '5'; }};

wchar_t CharacterOf(WORD key) { return key == VK_BACK ? L'\b' : static_cast<wchar_t>(key); }

// How a keystroke reaches the focused box.
struct Delivery {
    const char* name;
    void (*deliver)(HWND focus, WORD key);
};

const Delivery kPosted{"posted", [](HWND focus, WORD key) { PostKeystroke(focus, key, CharacterOf(key)); }};
const Delivery kSentInput{"SendInput", [](HWND, WORD key) { SendKeystroke(key); }};

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto low = static_cast<size_t>(at);
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

// Each keystroke of a pass is posted to `box`, which must hold the focus throughout.
void Focus(HWND box, const KeyVariant& variant) {
    SetFocus(box);
    host::win32::PumpUntilIdle();
    if (GetFocus() != box) throw std::runtime_error("a box did not take the focus");
    variant.ready(box);
}

// One batch into `box`, each keystroke's time in microseconds added to `times`.
void TimedBatch(HWND box, const KeyVariant& variant, const Delivery& delivery, int keys, std::vector<double>& times) {
    Focus(box, variant);
    for (int i = 0; i < keys; ++i) {
        variant.before(box);
        const WORD key = variant.key(i);
        const int64_t start = Now();
        delivery.deliver(box, key);
        times.push_back(Microseconds(Now() - start));
    }
}

std::string TextOf(HWND box) {
    wchar_t text[64] = {};
    GetWindowTextW(box, text, 64);
    return com::Narrowed(std::wstring_view(text));
}

struct Counted {
    MessageCounts messages;
    int64_t containerCalls = 0;
    int64_t events = 0;
};

// A pass of `keys` keystrokes into `box` with the message hooks set.
Counted CountedPass(BenchScene& scene, HWND box, const KeyVariant& variant, int keys) {
    MessageCensus census(scene.Surface(), scene.Edit());
    Focus(box, variant);
    Counted counted;
    for (int i = 0; i < keys; ++i) {
        variant.before(box);
        const WORD key = variant.key(i);
        const int64_t calls = ContainerCalls(), events = scene.Events();
        census.Counting(true);
        PostKeystroke(box, key, CharacterOf(key));
        census.Counting(false);
        counted.containerCalls += ContainerCalls() - calls;
        counted.events += scene.Events() - events;
    }
    counted.messages = box == scene.Edit() ? census.Edit() : census.Control();
    return counted;
}

void PrintCounts(const char* what, const Counted& control, const Counted& edit, int keys) {
    const auto per = [keys](int64_t n) { return static_cast<double>(n) / keys; };
    const auto row = [&](const char* name, int64_t a, int64_t b) {
        std::printf("  %-44s %8.1f %8.1f\n", name, per(a), per(b));
    };
    std::printf("%s: per keystroke (%d counted)                  control     EDIT\n", what, keys);
    row("window messages seen", control.messages.all, edit.messages.all);
    row("  WM_WINDOWPOSCHANGING (window moves)", control.messages.windowMoves, edit.messages.windowMoves);
    row("  EM_SETSEL", control.messages.selections, edit.messages.selections);
    row("  WM_PAINT", control.messages.paints, edit.messages.paints);
    row("  WM_ERASEBKGND", control.messages.erasures, edit.messages.erasures);
    row("  WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH", control.messages.texts, edit.messages.texts);
    row("calls into the container's objects", control.containerCalls, edit.containerCalls);
    row("events raised to the sink", control.events, edit.events);
}

// The server's own calls into the system for `keys` keystrokes, and their share of the time.
void PrintSystemCalls(BenchScene& scene, const KeyVariant& variant, int keys) {
    SystemCallCensus census(scene.Server());
    Focus(scene.DayBox(), variant);
    int64_t total = 0;
    for (int i = 0; i < keys; ++i) {
        variant.before(scene.DayBox());
        const WORD key = variant.key(i);
        census.Start();
        const int64_t start = Now();
        PostKeystroke(scene.DayBox(), key, CharacterOf(key));
        total += Now() - start;
        census.Stop();
    }
    const double all = Microseconds(total) / keys;
    std::printf("%s: the server's calls into the system, per keystroke (%.0f us a keystroke while counted)\n",
                variant.name, all);
    std::printf("  %-24s %8s %10s %7s\n", "function", "calls", "own us", "share");
    double counted = 0;
    for (const SystemCallCount& c : census.Counts()) {
        if (c.calls == 0) continue;
        const double us = Microseconds(c.ticks) / keys;
        counted += us;
        std::printf("  %-24.*s %8.1f %10.1f %6.1f%%\n", static_cast<int>(c.name.size()), c.name.data(),
                    static_cast<double>(c.calls) / keys, us, 100.0 * us / all);
    }
    std::printf("  %-24s %8s %10.1f %6.1f%%\n", "(elsewhere)", "", all - counted, 100.0 * (all - counted) / all);
    std::printf("  SendMessageW carrying EM_SETSEL %.1f, WM_SETTEXT %.1f\n",
                static_cast<double>(census.SelectionsSent()) / keys, static_cast<double>(census.TextsSent()) / keys);
}

// Passes of `keys` keystrokes between markers that Wine's trace interleaves with its own lines.
void TracedPasses(BenchScene& scene, int keys) {
    for (const KeyVariant* variant : {&kSameWidth, &kWidthChange}) {
        for (HWND box : {scene.DayBox(), scene.Edit(), scene.OneBox()}) {
            Focus(box, *variant);
            // Wine's trace names the thread as the system does, in four hexadecimal digits.
            std::fprintf(stderr, "tarvik-wine-bench: begin %s, %s, %d keystrokes, thread %04lx\n", variant->name,
                         box == scene.Edit()     ? "EDIT"
                         : box == scene.OneBox() ? "one box"
                                                 : "control",
                         keys, GetCurrentThreadId());
            for (int i = 0; i < keys; ++i) {
                variant->before(box);
                const WORD key = variant->key(i);
                std::fprintf(stderr, "tarvik-wine-bench: key\n");
                PostKeystroke(box, key, CharacterOf(key));
                std::fprintf(stderr, "tarvik-wine-bench: done\n");
            }
            std::fprintf(stderr, "tarvik-wine-bench: end\n");
        }
    }
}

bool Run(const Options& options) {
    BenchScene scene(options.server);
    scene.SetText(L"15/04/1998");
    if (options.trace > 0) {
        SetWindowTextW(scene.Edit(), L"15");
        SetWindowTextW(scene.OneBox(), L"15");
        TracedPasses(scene, options.trace);
        return scene.MessageBoxes() == 0;
    }
    bool ok = true;
    std::printf("Tarvikon.ocx in place beside a bare EDIT: %d keystrokes a batch, %d batches a side, interleaved\n",
                options.keys, options.batches);
    std::printf("%-10s %-14s %12s %12s %8s   %s\n", "delivery", "variant", "control (us)", "EDIT (us)", "ratio",
                "(medians; quartiles of the control, then of the EDIT)");
    const KeyVariant* variants[] = {&kSameWidth, &kWidthChange};
    for (const Delivery* delivery : {&kPosted, &kSentInput}) {
        for (const KeyVariant* variant : variants) {
            std::vector<double> control, edit, oneBox;
            SetWindowTextW(scene.Edit(), L"15");
            SetWindowTextW(scene.OneBox(), L"15");
            SetWindowTextW(scene.OneBox(), L"15");
            // A batch of each, untimed, so the first timed batch finds both warm.
            std::vector<double> warmUp;
            TimedBatch(scene.DayBox(), *variant, *delivery, options.keys, warmUp);
            TimedBatch(scene.Edit(), *variant, *delivery, options.keys, warmUp);
            TimedBatch(scene.OneBox(), *variant, *delivery, options.keys, warmUp);
            for (int b = 0; b < options.batches; ++b) {
                TimedBatch(scene.DayBox(), *variant, *delivery, options.keys, control);
                TimedBatch(scene.Edit(), *variant, *delivery, options.keys, edit);
                TimedBatch(scene.OneBox(), *variant, *delivery, options.keys, oneBox);
            }
            const double c = Quantile(control, 0.5), e = Quantile(edit, 0.5);
            std::printf("%-10s %-14s %12.1f %12.1f %8.2f   control %.1f-%.1f, EDIT %.1f-%.1f\n", delivery->name,
                        variant->name, c, e, c / e, Quantile(control, 0.25), Quantile(control, 0.75),
                        Quantile(edit, 0.25), Quantile(edit, 0.75));
            const double o = Quantile(oneBox, 0.5);
            std::printf("%-10s %-14s %12.1f %12s %8.2f   one EDIT in a frame drawing the rest, %.1f-%.1f\n", "", "", o,
                        "", o / e, Quantile(oneBox, 0.25), Quantile(oneBox, 0.75));
            for (HWND box : {scene.DayBox(), scene.Edit(), scene.OneBox()}) {
                if (TextOf(box) == "15") continue;
                std::fprintf(stderr, "%s, %s: a box shows \"%s\" after the batches, not \"15\"\n", delivery->name,
                             variant->name, TextOf(box).c_str());
                ok = false;
            }
        }
    }
    {
        const FormOpenTimes forms = TimeFormOpening(scene.Server(), scene.Surface(), options.controls, options.forms);
        const double c = Quantile(forms.controls, 0.5), b = Quantile(forms.bare, 0.5);
        std::printf("form open: %d controls %.1f ms, their %d bare windows %.1f ms, ratio %.2f (medians of %d forms)\n",
                    options.controls, c / 1000, options.controls * 5, b / 1000, c / b, options.forms);
    }
    for (const KeyVariant* variant : variants) {
        const Counted control = CountedPass(scene, scene.DayBox(), *variant, options.census);
        const Counted edit = CountedPass(scene, scene.Edit(), *variant, options.census);
        PrintCounts(variant->name, control, edit, options.census);
        PrintSystemCalls(scene, *variant, options.census);
    }
    if (scene.MessageBoxes() != 0) {
        std::fprintf(stderr, "%lld message boxes showed: the keystrokes were not the ones meant\n",
                     static_cast<long long>(scene.MessageBoxes()));
        ok = false;
    }
    return ok;
}

std::wstring BesideThisProgram(const wchar_t* file) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    const size_t slash = path.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + file;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    options.server = BesideThisProgram(L"Tarvikon.ocx");
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* name = argv[i];
        const char* value = argv[i + 1];
        if (std::strcmp(name, "--keys") == 0) options.keys = std::atoi(value);
        else if (std::strcmp(name, "--batches") == 0) options.batches = std::atoi(value);
        else if (std::strcmp(name, "--census") == 0) options.census = std::atoi(value);
        else if (std::strcmp(name, "--server") == 0) options.server = com::Widened(value);
        else if (std::strcmp(name, "--trace") == 0) options.trace = std::atoi(value);
        else if (std::strcmp(name, "--forms") == 0) options.forms = std::atoi(value);
        else if (std::strcmp(name, "--controls") == 0) options.controls = std::atoi(value);
        else return false;
    }
    if (argc % 2 == 0) return false;
    // An even number of keystrokes leaves each box as it began.
    options.keys += options.keys % 2;
    options.census += options.census % 2;
    options.trace += options.trace % 2;
    return options.keys > 0 && options.batches > 0 && options.census > 0 && options.forms > 0 && options.controls > 0;
}

}  // namespace

}  // namespace tarvik::winbench

int main(int argc, char** argv) {
    using namespace tarvik::winbench;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: tarvik-wine-bench [--keys N] [--batches B] [--census K] [--forms F] [--controls C] "
                     "[--server FILE] [--trace K]\n");
        return 2;
    }
    if (FAILED(OleInitialize(nullptr))) return 2;
    bool ok = false;
    try {
        ok = Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik-wine-bench: %s\n", e.what());
    }
    OleUninitialize();
    std::fflush(stdout);
    return ok ? 0 : 1;
}
