#include "demo_form.hpp"

#include <array>

#include <tarvik/server/dispatch.hpp>

namespace tarvik::demo {
namespace {

// One control in each field order, with the other settings a newcomer meets first.
constexpr std::array<ControlSetup, 2> kSetups{{
    {"Fecha", 840, 195, tvEspañol, Uno, tvFyyyy, "/"},
    {"Date", 840, 1365, tvAmericano, Dos, tvFyyyy, "-"},
}};

void ApplySetup(Tarvik& control, const ControlSetup& setup) {
    server::PutProperty(control, "Formato", Variant(setup.formato));
    server::PutProperty(control, "DigitosDiaMes", Variant(setup.digitosDiaMes));
    server::PutProperty(control, "DigitosAño", Variant(setup.digitosAño));
    server::PutProperty(control, "Separador", Variant(setup.separador));
}

}  // namespace

std::span<const ControlSetup> ControlSetups() noexcept { return kSetups; }

std::vector<std::string_view> ControlNames() {
    std::vector<std::string_view> names;
    for (const ControlSetup& setup : kSetups) names.push_back(setup.name);
    return names;
}

platform::Box FirstBoxShown(const script::ControlView& view) noexcept {
    return view.text2.left < view.text1.left ? platform::Box::Text2 : platform::Box::Text1;
}

DemoForm::DemoForm(headless::Observer& observer, EventHandler events, const FormBags& bags) : form_(&observer) {
    controls_.reserve(kSetups.size());
    for (const ControlSetup& setup : kSetups) Place(setup, bags, events);
}

void DemoForm::Place(const ControlSetup& setup, const FormBags& bags, const EventHandler& events) {
    headless::HeadlessSite& site = form_.AddSite(std::string(setup.name));
    auto control = std::make_unique<Tarvik>(site);
    site.Advise([events, name = std::string(setup.name)](platform::EventId id, std::span<int16_t> args) {
        events(name, id, args);
    });
    Tarvik& placed = *control;
    controls_.push_back(PlacedControl{&setup, &site, std::move(control)});
    if (const bag::MemoryBag* bag = BagOf(bags, setup.name)) {
        bag::MemoryBag copy = *bag;
        site.Load(copy);
        return;
    }
    site.InitNew();
    try {
        ApplySetup(placed, setup);
    } catch (const Error&) {
        // The demo's values are all valid ones; a control that refused one keeps what it has.
    }
}

PlacedControl* DemoForm::Focused() noexcept {
    const headless::FocusPlace at = form_.Focused();
    for (PlacedControl& placed : controls_) {
        if (placed.site == at.site) return &placed;
    }
    return nullptr;
}

std::size_t DemoForm::FocusIndex() noexcept {
    const PlacedControl* focused = Focused();
    return focused ? static_cast<std::size_t>(focused - controls_.data()) : controls_.size();
}

void DemoForm::FocusPlace(std::size_t index) {
    if (index < controls_.size()) {
        FocusControl(controls_[index]);
    } else {
        form_.FocusNone();
    }
}

// As a form's Tab does, a control that is not Enabled is passed; the neutral field always takes the focus.
void DemoForm::Tab(std::size_t from, bool forward) {
    const std::size_t places = controls_.size() + 1;
    std::size_t index = from;
    do {
        index = (index + (forward ? 1 : places - 1)) % places;
    } while (index < controls_.size() && controls_[index].control->Enabled() == kFalse);
    FocusPlace(index);
}

void DemoForm::TabForward() { Tab(FocusIndex(), true); }
void DemoForm::TabBackward() { Tab(FocusIndex(), false); }
void DemoForm::FocusFirst() { Tab(controls_.size(), true); }

void DemoForm::FocusControl(PlacedControl& placed) {
    form_.Focus(*placed.site);
    const headless::FocusPlace at = form_.Focused();
    if (at.site == placed.site && !at.box)
        form_.Focus(*placed.site, FirstBoxShown(script::ViewOf(form_, *placed.site)));
}

FormBags DemoForm::Save() {
    FormBags bags;
    for (PlacedControl& placed : controls_) {
        bag::MemoryBag bag;
        placed.site->Save(bag);
        bags.emplace_back(placed.Name(), std::move(bag));
    }
    return bags;
}

}  // namespace tarvik::demo
