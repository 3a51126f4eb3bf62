#pragma once
// The demo's form: the date controls, each at its place in twips, and a plain
// field of the form's own, with the Tab order that runs through them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/script/control_view.hpp>
#include <tarvik/script/demo_form_file.hpp>

namespace tarvik::demo {

using platform::Twips;

// How the demo sets up a control that no bag describes.
struct ControlSetup {
    std::string_view name;
    Twips left, top;  // the surface's place on the form
    int32_t formato, digitosDiaMes, digitosAño;
    std::string_view separador;
};

// The controls of the form, in Tab order.
std::span<const ControlSetup> ControlSetups() noexcept;
std::vector<std::string_view> ControlNames();

struct PlacedControl {
    const ControlSetup* setup;
    headless::HeadlessSite* site;
    std::unique_ptr<Tarvik> control;
    const std::string& Name() const { return site->ControlName(); }
};

// The form's own text field: it takes the focus between the controls, so that
// leaving a control runs its leaving tests.
struct NeutralField {
    static constexpr Twips kLeft = 840, kTop = 2730;
    static constexpr int kCells = 20;
    std::string text;
};

using EventHandler = std::function<void(std::string_view control, platform::EventId id, std::span<int16_t> args)>;

class DemoForm {
public:
    // Places every control: loaded from its bag when `bags` holds one, else new
    // and given the demo's settings through the dispatch interface.
    DemoForm(headless::Observer& observer, EventHandler events, const FormBags& bags);
    DemoForm(const DemoForm&) = delete;
    DemoForm& operator=(const DemoForm&) = delete;

    headless::HeadlessForm& Form() noexcept { return form_; }
    std::span<PlacedControl> Controls() noexcept { return controls_; }
    NeutralField& Neutral() noexcept { return neutral_; }

    // The control whose surface or box has the focus; null on the neutral field.
    PlacedControl* Focused() noexcept;
    bool NeutralFocused() const noexcept { return form_.Focused().site == nullptr; }

    // Tab and Shift+Tab: control 1, control 2, ..., the neutral field, and round
    // again, passing the controls that are not Enabled.
    void TabForward();
    void TabBackward();
    // The first control that is Enabled, else the neutral field.
    void FocusFirst();
    // Tabs onto a control. Its surface takes the focus; the first time the
    // control hands it to its first box itself. Later a focus left on the
    // surface is moved to the first box shown, as a framework does for a
    // control whose constituents can take the focus.
    void FocusControl(PlacedControl& placed);

    // Every control's bag, as its write handler fills it.
    FormBags Save();

private:
    void Place(const ControlSetup& setup, const FormBags& bags, const EventHandler& events);
    void FocusPlace(std::size_t index);
    void Tab(std::size_t from, bool forward);
    std::size_t FocusIndex() noexcept;

    headless::HeadlessForm form_;
    std::vector<PlacedControl> controls_;
    NeutralField neutral_;
};

// The box shown first in a control's row (the day box, or the month box in month-day-year order).
platform::Box FirstBoxShown(const script::ControlView& view) noexcept;

}  // namespace tarvik::demo
