// One to four controls on a headless form, driven by the input as a user and a
// host would: keystrokes, focus moves, selections, property writes and reads
// through the dispatch interface, method calls, host resizes, host handlers that
// re-enter the control, locale and mode changes, saves and loads through a bag.
//
// After every step: no error leaves a user action, only the control's own
// errors leave a dispatch call, an error that leaves a handler is one the
// control may report there, host events nest no deeper than the framework's
// bound, the composed Text is the three box texts in display order, every
// remembered value is 0 or in its range, and a saved bag reads back, into a new
// control, to the same settings. A layout or a handler exchange that does not
// end shows as a libFuzzer timeout.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/script/control_view.hpp>
#include <tarvik/script/key_names.hpp>
#include <tarvik/server/dispatch.hpp>
#include "bag_read_back.hpp"
#include "fuzz_support.hpp"

namespace tarvik::fuzz {
namespace {

using platform::Box;

constexpr size_t kMaxSteps = 256;
constexpr size_t kMaxControls = 4;
// The framework raises no host event nested deeper than this (platform/headless).
constexpr int kEventBound = 64;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kSizes[] = {0,    -1,   -1000, 1,     15,    100,       195,        1060, 1965,
                            5000, 1e6f, -1e9f, 1e30f, 3e38f, kInfinity, -kInfinity, kNaN};
constexpr int32_t kPositions[] = {
    0, 1, 2, 3, 4, 5, -1, 100, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
// Control characters too: whatever a separator becomes must be filed and read back.
constexpr std::string_view kOtherCharacters[] = {"a", "Z", " ", "-",  "/",  ".",  ",",    "+",
                                                 "e", "&", "ñ", "\t", "\r", "\n", "\x1b", {"\0", 1}};
constexpr std::string_view kKeys[] = {"Backspace", "Delete", "Left",  "Right", "Home", "End",
                                      "Up",        "Down",   "Enter", "Esc",   "Tab",  "F1"};
constexpr std::string_view kWritable[] = {
    "Text",      "Dia",       "Mes",        "Año",      "DigitosDiaMes", "DigitosAño",  "Formato",
    "Separador", "Alignment", "AlignmentV", "AutoSize", "Appearance",    "BorderStyle", "BackColor",
    "ForeColor", "Font",      "Enabled",    "Locked",   "SelFocus",      "SQL",         "Nada"};
constexpr std::string_view kReadable[] = {"Text", "DText", "SQL",     "Crystal", "SelStart",  "Dia",
                                          "Mes",  "Año",   "Formato", "Font",    "Separador", "Enabled"};
constexpr std::string_view kFixedDates[] = {"1/1/2000", "29/2/2000", "31/12/9999", "1/1/100", "31/1/1998", "15/4/1998"};
constexpr int16_t kKeyAsciiRewrites[] = {0, 'a', '9', 8, -1, 13};
constexpr int16_t kKeyCodeRewrites[] = {0, 37, 39, 46, 36, 35, 8};

// The values a host writes: in and out of range, of every type, and wrong types.
std::vector<Variant> Values() {
    return {
        Variant(int16_t{0}),
        Variant(int16_t{1}),
        Variant(int16_t{2}),
        Variant(int16_t{3}),
        Variant(int16_t{4}),
        Variant(int16_t{-1}),
        Variant(int16_t{12}),
        Variant(int16_t{13}),
        Variant(int16_t{29}),
        Variant(int16_t{31}),
        Variant(int16_t{32}),
        Variant(int16_t{98}),
        Variant(int16_t{9999}),
        Variant(int16_t{10000}),
        Variant(int16_t{32767}),
        Variant(int16_t{-32768}),
        Variant(int32_t{70000}),
        Variant(std::numeric_limits<int32_t>::min()),
        Variant(int32_t{static_cast<int32_t>(0x80000008u)}),
        Variant(2.5),
        Variant(-0.5),
        Variant(1e300),
        Variant(std::numeric_limits<double>::quiet_NaN()),
        Variant(std::numeric_limits<double>::infinity()),
        Variant(1.5f),
        Variant(true),
        Variant(false),
        Variant("15/4/1998"),
        Variant("29/2/2000"),
        Variant("31/2/1998"),
        Variant("4/15/1998"),
        Variant("1/1/100"),
        Variant("31/12/9999"),
        Variant("1998-04-15"),
        Variant("1/1/"),
        Variant(""),
        Variant("abc"),
        Variant("12ab"),
        Variant("-"),
        Variant("ñ"),
        Variant("//"),
        Variant(" 5 "),
        Variant("\n"),
        Variant(std::string("\0/", 2)),
        Variant("&HFF"),
        Variant("1e5"),
        Variant("True"),
        Variant(conv::DateSerial(2000, 2, 29)),
        Variant(conv::DateSerial(100, 1, 1)),
        Variant(conv::DateSerial(9999, 12, 31)),
        Variant(),
        Variant::Missing(),
        Variant(ObjectRef()),
        Variant(ObjectRef(MakeFont())),
        Variant(ObjectRef(MakeFont({.name = "Arial", .size = 100, .bold = true}))),
        Variant(ObjectRef(MakeFont({.name = "X", .size = 0.01}))),
        Variant(ObjectRef(MakeFont({.name = "X", .size = 1000}))),
        Variant(ObjectRef(MakeFont({.name = "X", .size = kMaxFontSize, .bold = true}))),
        // Beyond what the layout holds: refused with 380 where they enter.
        Variant(ObjectRef(MakeFont({.name = "X", .size = 1e6}))),
        Variant(ObjectRef(MakeFont({.name = "X", .size = 1e308}))),
    };
}

enum class ChangeHandler { None, ReadText, WriteTextBack, WriteFixedDate, WriteOtherControl, WriteDay, Count };

struct Driven {
    headless::HeadlessSite* site = nullptr;
    std::unique_ptr<Tarvik> control;
    std::string name;
    bool dayFirst = true;  // the display order, as last seen through Formato
    ChangeHandler onChange = ChangeHandler::None;
    std::string fixedDate;
    std::optional<int16_t> keyAscii;
    std::optional<int16_t> keyCode;
};

std::string Joined(const script::ControlView& v, bool dayFirst) {
    const std::string& first = dayFirst ? v.text1.text : v.text2.text;
    const std::string& second = dayFirst ? v.text2.text : v.text1.text;
    return first + "/" + second + "/" + v.text3.text;
}

// The handlers where the control may let an error reach the framework: the two
// resize handlers' first steps and the persistence handlers, which catch nothing.
bool MayReport(std::string_view handler) {
    return handler == "UserControl_Resize" || handler == "Picture1_Resize" || handler == "UserControl_ReadProperties" ||
           handler == "UserControl_WriteProperties";
}

class Session {
public:
    explicit Session(Bytes& in) : in_(in), values_(Values()) {
        counter_.judge = [this](std::string_view handler, const Error& e) {
            if (trace_) {
                std::fprintf(stderr, "  unhandled %d in %.*s\n", e.Number(), static_cast<int>(handler.size()),
                             handler.data());
            }
            if (e.Number() != kOutOfStackSpace && !MayReport(handler))
                Broken("error " + std::to_string(e.Number()) + " left " + std::string(handler));
        };
    }

    void Run() {
        Place(in_.Pick(2) == 0 ? 1 : 2);
        for (size_t step = 0; step < kMaxSteps && !in_.Empty(); ++step) {
            Step();
            CheckInvariants();
        }
    }

private:
    // ---- Placing controls

    void Place(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            Driven& d = Add();
            d.site->InitNew();
            d.dayFirst = d.control->Formato() != tvAmericano;
        }
    }

    Driven& Add() {
        auto d = std::make_unique<Driven>();
        d->name = "T" + std::to_string(controls_.size() + 1);
        d->site = &form_.AddSite(d->name);
        d->control = std::make_unique<Tarvik>(*d->site);
        Driven* self = d.get();
        d->site->Advise([this, self](platform::EventId id, std::span<int16_t> args) { OnEvent(*self, id, args); });
        controls_.push_back(std::move(d));
        return *controls_.back();
    }

    Driven& Pick() { return *controls_[in_.Pick(controls_.size())]; }

    // ---- The host's handlers

    void OnEvent(Driven& d, platform::EventId id, std::span<int16_t> args) {
        ++eventDepth_;
        if (eventDepth_ > kEventBound) Broken("a host event nested deeper than the framework's bound");
        switch (id) {
        case platform::EventId::Change: OnChange(d); break;
        case platform::EventId::KeyPress:
            if (d.keyAscii) args[0] = *d.keyAscii;
            break;
        case platform::EventId::KeyDown:
            if (d.keyCode) args[0] = *d.keyCode;
            break;
        case platform::EventId::KeyUp: break;
        }
        --eventDepth_;
    }

    void OnChange(Driven& d) {
        if (d.onChange == ChangeHandler::None) return;
        Tarvik& c = *d.control;
        switch (d.onChange) {
        case ChangeHandler::ReadText: Dispatch([&] { (void)server::GetProperty(c, "Text"); }); break;
        case ChangeHandler::WriteTextBack:
            Dispatch([&] { server::PutProperty(c, "Text", server::GetProperty(c, "Text")); });
            break;
        case ChangeHandler::WriteFixedDate:
            Dispatch([&] { server::PutProperty(c, "Text", Variant(d.fixedDate)); });
            break;
        case ChangeHandler::WriteOtherControl: {
            Driven& other = *controls_[(IndexOf(d) + 1) % controls_.size()];
            Dispatch([&] { server::PutProperty(*other.control, "Text", Variant(d.fixedDate)); });
            break;
        }
        case ChangeHandler::WriteDay: Dispatch([&] { server::PutProperty(c, "Dia", Variant(int16_t{31})); }); break;
        case ChangeHandler::None:
        case ChangeHandler::Count: break;
        }
    }

    size_t IndexOf(const Driven& d) const {
        for (size_t i = 0; i < controls_.size(); ++i) {
            if (controls_[i].get() == &d) return i;
        }
        return 0;
    }

    // ---- Steps

    // A call through the dispatch interface: the control's errors are the caller's to see.
    template <class F>
    void Dispatch(F&& call) {
        try {
            call();
        } catch (const Error&) {}
    }

    // What the user does: nothing may leave it.
    template <class F>
    void User(const char* what, F&& action) {
        try {
            action();
        } catch (const Error& e) {
            Broken(std::string("error ") + std::to_string(e.Number()) + " left a user action: " + what);
        }
    }

    void Step() {
        const size_t op = in_.Pick(15);
        if (trace_) std::fprintf(stderr, "step %zu\n", op);
        switch (op) {
        case 0: {
            const std::string digit(1, static_cast<char>('0' + in_.Pick(10)));
            User("typing a digit", [&] { form_.Type(digit); });
            break;
        }
        case 1: {
            const std::string_view c = in_.From(kOtherCharacters);
            User("typing a character", [&] { form_.Type(c); });
            break;
        }
        case 2: {
            const std::string_view key = in_.From(kKeys);
            const auto shift = static_cast<int16_t>(in_.Pick(8));
            User("pressing a key", [&] { script::PressKey(form_, key, shift); });
            break;
        }
        case 3: {
            Driven& d = Pick();
            const size_t where = in_.Pick(5);
            User("moving the focus", [&] {
                if (where < 3) form_.Focus(*d.site, static_cast<Box>(where));
                else if (where == 3) form_.Focus(*d.site);
                else form_.FocusNone();
            });
            break;
        }
        case 4: {
            Driven& d = Pick();
            const auto box = static_cast<Box>(in_.Pick(3));
            const int32_t start = in_.From(kPositions);
            const int32_t length = in_.From(kPositions);
            User("selecting", [&] { form_.Select(*d.site, box, start, length); });
            break;
        }
        case 5: {
            Driven& d = Pick();
            const std::string_view name = in_.From(kWritable);
            const Variant value = values_[in_.Pick(values_.size())];
            Dispatch([&] { server::PutProperty(*d.control, name, value); });
            break;
        }
        case 6: {
            Driven& d = Pick();
            const std::string_view name = in_.From(kReadable);
            Dispatch([&] { (void)server::GetProperty(*d.control, name); });
            break;
        }
        case 7: CallMethod(Pick()); break;
        case 8: {
            Driven& d = Pick();
            const float width = in_.From(kSizes);
            const float height = in_.From(kSizes);
            User("resizing", [&] { d.site->UserControl().Size(width, height); });
            break;
        }
        case 9: {
            Driven& d = Pick();
            d.onChange = static_cast<ChangeHandler>(in_.Pick(static_cast<size_t>(ChangeHandler::Count)));
            d.fixedDate = in_.From(kFixedDates);
            d.keyAscii = in_.Pick(2) ? std::optional<int16_t>(in_.From(kKeyAsciiRewrites)) : std::nullopt;
            d.keyCode = in_.Pick(2) ? std::optional<int16_t>(in_.From(kKeyCodeRewrites)) : std::nullopt;
            break;
        }
        case 10: SaveAndLoad(Pick()); break;
        case 11: form_.SetUserMode(in_.Pick(2) == 0); break;
        case 12: conv::CurrentSettings().order = in_.From(kOrders); break;
        case 13: {
            std::string digits;
            for (size_t n = in_.Pick(4) + 1; n > 0; --n) digits += static_cast<char>('0' + in_.Pick(10));
            User("typing digits", [&] { form_.Type(digits); });
            break;
        }
        case 14: {
            const int16_t code = in_.Word();
            const int16_t shift = in_.Word();
            const std::optional<int16_t> ascii = in_.Pick(2) ? std::optional<int16_t>(in_.Word()) : std::nullopt;
            User("a raw keystroke", [&] { form_.KeyStroke(code, shift, ascii); });
            break;
        }
        }
    }

    void CallMethod(Driven& d) {
        switch (in_.Pick(3)) {
        case 0: Dispatch([&] { server::CallMethod(*d.control, "Reset", {}); }); break;
        case 1: Dispatch([&] { server::CallMethod(*d.control, "Acerca_De", {}); }); break;
        case 2: {
            std::vector<Variant> args{values_[in_.Pick(values_.size())], Variant::Missing(), Variant(int16_t{5})};
            args.resize(in_.Pick(args.size() + 1));
            Dispatch([&] { server::CallMethod(*d.control, "PopupMenu", args); });
            break;
        }
        }
    }

    // ---- Saving and loading

    void SaveAndLoad(Driven& d) {
        bag::MemoryBag bag;
        const size_t before = counter_.unhandled;
        d.site->Save(bag);
        if (counter_.unhandled != before) return;
        const std::string text = bag::BagText(bag);
        CheckReadsBack(text);
        if (controls_.size() >= kMaxControls) return;
        bag::MemoryBag copy = bag;
        Driven& loaded = Add();
        loaded.site->Load(copy);
        loaded.dayFirst = loaded.control->Formato() != tvAmericano;
    }

    // ---- Invariants

    void CheckInvariants() {
        if (eventDepth_ != 0) Broken("a host event is still running after its step");
        const bool runMode = form_.UserMode();
        form_.SetUserMode(false);  // a design-mode read raises nothing
        for (const auto& d : controls_) CheckControl(*d);
        form_.SetUserMode(runMode);
    }

    void CheckControl(Driven& d) {
        const int32_t formato = d.control->Formato();
        if (formato == tvEspañol) d.dayFirst = true;
        if (formato == tvAmericano) d.dayFirst = false;
        const script::ControlView view = script::ViewOf(form_, *d.site);
        std::string text;
        try {
            text = d.control->Text();
        } catch (const Error& e) {
            Broken(d.name + ": reading Text failed with " + std::to_string(e.Number()));
        }
        if (text != Joined(view, d.dayFirst)) {
            Broken(d.name + ": Text " + text + " is not the boxes in display order");
        }

        const Tarvik::Remembered r = d.control->RememberedValues();
        const auto within = [](int16_t v, int16_t high) { return v >= 0 && v <= high; };
        if (!within(r.LastValidDay, 31) || !within(r.LastValidMonth, 12) || !within(r.LastValidYear, 9999)) {
            Broken(d.name + ": remembered day, month, year " + std::to_string(r.LastValidDay) + ", " +
                   std::to_string(r.LastValidMonth) + ", " + std::to_string(r.LastValidYear));
        }
    }

    Bytes& in_;
    Counter counter_;
    headless::HeadlessForm form_{&counter_};
    std::vector<std::unique_ptr<Driven>> controls_;
    const std::vector<Variant> values_;
    int eventDepth_ = 0;
    // TARVIK_FUZZ_TRACE=1 names each step on standard error, to read a finding by.
    const bool trace_ = std::getenv("TARVIK_FUZZ_TRACE") != nullptr;
};

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik::fuzz;
    const FixedSettings settings;
    Bytes in(data, size);
    Session session(in);
    session.Run();
    return 0;
}
