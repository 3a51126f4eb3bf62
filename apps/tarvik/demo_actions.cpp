// The demo's own keys: settings written through the dispatch interface, the
// control's methods, and saving and loading the form's bags.
#include "apps/tarvik/demo_app.hpp"
#include "apps/tarvik/demo_dialogs.hpp"
#include "apps/tarvik/demo_form_file.hpp"
#include "platform/headless/value_text.hpp"
#include "server/dispatch.hpp"

namespace tarvik::demo {
void App::RunCommand(Command command) {
    switch (command) {
    case Command::TabForward:
        Begin("Tab");
        form_->TabForward();
        return Finish();
    case Command::TabBackward:
        Begin("S-Tab");
        form_->TabBackward();
        return Finish();
    case Command::Reset: return Reset();
    case Command::About: return About();
    case Command::Save: return Save();
    case Command::Load: return Load();
    case Command::Help: return HelpBox([this] { Backdrop(); });
    case Command::Redraw: return RepaintAll();
    case Command::Quit: quit_ = true; return;
    case Command::None: return;
    }
}

// The settings go through the dispatch interface, as a host program writes
// them, so the control's own checks, messages and notices all take place.
void App::ChangeSetting(const Setting& setting) {
    PlacedControl& placed = Current();
    Variant value;
    if (setting.property == kAskedSetting) {
        const auto answer = Prompt([this] { Backdrop(); }, "Separador",
                                   "The separator for " + placed.Name() + " (the control keeps one character):",
                                   placed.control->Separador(), 4);
        if (!answer) return;
        value = Variant(*answer);
    } else {
        value = setting.next(*placed.control);
    }
    Begin(std::string(setting.key) + " " + std::string(setting.property) + " = " + headless::PrintValue(value));
    try {
        server::PutProperty(*placed.control, setting.property, value);
    } catch (const Error& e) {
        log_.Add(placed.Name(), ErrorText(e));
    }
    Finish();
}

void App::Reset() {
    PlacedControl& placed = Current();
    Begin("^R Reset");
    try {
        server::CallMethod(*placed.control, "Reset", {});
    } catch (const Error& e) {
        log_.Add(placed.Name(), ErrorText(e));
    }
    Finish();
}

void App::About() {
    PlacedControl& placed = Current();
    Begin("^A Acerca_De");
    try {
        server::CallMethod(*placed.control, "Acerca_De", {});
    } catch (const Error& e) {
        log_.Add(placed.Name(), ErrorText(e));
    }
    Finish();
}

void App::Save() {
    const auto answer = Prompt([this] { Backdrop(); }, "Save", "Save every control's bag to the file:", file_.string(), 200);
    if (!answer || answer->empty()) return;
    Begin("^S save");
    const int before = unhandled_;
    const FormBags bags = form_->Save();
    if (unhandled_ != before) {
        log_.Add("", "not saved");
        MessageBox([this] { Backdrop(); }, "Not saved: " + lastUnhandled_, "tarvik demo");
        return Finish();
    }
    try {
        WriteFormFile(*answer, bags);
        file_ = *answer;
        log_.Add("", "saved to " + file_.string());
    } catch (const FormFileError& e) {
        log_.Add("", "not saved");
        MessageBox([this] { Backdrop(); }, e.what(), "tarvik demo");
    }
    Finish();
}

void App::Load() {
    const auto answer = Prompt([this] { Backdrop(); }, "Load", "Load every control from the file:", file_.string(), 200);
    if (!answer || answer->empty()) return;
    Begin("^O load");
    FormBags bags;
    try {
        bags = ReadFormFile(*answer, ControlNames());
    } catch (const FormFileError& e) {
        log_.Add("", "not loaded");
        MessageBox([this] { Backdrop(); }, e.what(), "tarvik demo");
        return Finish();
    }
    std::string problem;
    std::unique_ptr<DemoForm> loaded = MakeForm(bags, problem);
    if (!loaded) {
        log_.Add("", "not loaded");
        MessageBox([this] { Backdrop(); }, "Not loaded: " + problem, "tarvik demo");
        return Finish();
    }
    file_ = *answer;
    log_.Add("", "loaded from " + file_.string());
    Adopt(std::move(loaded));
}

std::unique_ptr<DemoForm> App::MakeForm(const FormBags& bags, std::string& problem) {
    const int before = unhandled_;
    auto form = std::make_unique<DemoForm>(
        *this, [this](std::string_view control, platform::EventId id, std::span<int16_t> args) { OnEvent(control, id, args); },
        bags);
    if (unhandled_ == before) return form;
    problem = lastUnhandled_;
    return nullptr;
}

// The old form goes with its controls; the focus starts again in the first control.
void App::Adopt(std::unique_ptr<DemoForm> form) {
    form_ = std::move(form);
    current_ = 0;
    focusBefore_ = form_->Form().Focused();
    form_->FocusControl(form_->Controls().front());
    Finish();
}

}  // namespace tarvik::demo
