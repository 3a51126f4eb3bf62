// The demo's own keys: settings written through the dispatch interface, the
// control's methods, and saving and loading the form's bags.
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/script/demo_form_file.hpp>
#include <tarvik/server/dispatch.hpp>
#include "demo_app.hpp"
#include "demo_dialogs.hpp"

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
    case Command::NextPanel: return NextPanel();
    case Command::Reset: return Reset();
    case Command::About: return About();
    case Command::Save: return Save();
    case Command::Load: return Load();
    case Command::Help: return HelpBox([this] { Backdrop(); });
    case Command::Redraw: return RepaintAll();
    case Command::Quit: return Quit();
    case Command::QuitNow: RequestQuit(); return;
    case Command::Suspend: return Suspend();
    case Command::None: return;
    }
}

// The settings go through the dispatch interface, as a host program writes
// them, so the control's own checks, messages and notices all take place.
void App::ChangeSetting(const Setting& setting) {
    PlacedControl& placed = Current();
    Variant value;
    if (setting.property == kAskedSetting) {
        // The current separator is shown selected, so that the character typed replaces it.
        const auto answer = Prompt([this] { Backdrop(); }, "Separador",
                                   "The separator for " + placed.Name() + " (one character; none gives \"/\"):",
                                   placed.control->Separador(), 1, true);
        if (!answer) return;
        value = Variant(*answer);
    } else {
        value = setting.next(*placed.control);
    }
    Begin(std::string(setting.key) + " " + std::string(setting.property) + " = " + bag::PrintValue(value));
    try {
        server::PutProperty(*placed.control, setting.property, value);
    } catch (const Error& e) {
        log_.Add(placed.Name(), ErrorText(e));
    }
    Finish();
}

// The panel, and with it the settings keys, on the next control, focused or not: the way
// back to a control that is not Enabled, which Tab passes.
void App::NextPanel() {
    const std::size_t count = form_->Controls().size();
    current_ = (current_ + 1) % count;
    Begin("^P panel");
    log_.Add("", "panel " + Current().Name());
    Finish();
}

void App::Suspend() {
    SuspendTerminal();
    RepaintAll();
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

// The call comes back once the About form has been closed. If that form is already up on this
// thread, the error it raises ends in the log.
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

namespace {

// A file error's reason, without the file's name in front when it is the one named already.
std::string_view ReasonFor(const std::string& target, std::string_view message) {
    // For target "a.txt" the message "a.txt: not found" becomes "not found"; a message that starts
    // otherwise is returned whole.
    if (message.starts_with(target) && message.substr(target.size()).starts_with(": "))
        message.remove_prefix(target.size() + 2);
    // The result points into the message passed in, so it must be used while the exception that
    // owns the text is still alive, as Save does inside its handler.
    return message;
}

}  // namespace

void App::Save() {
    const auto answer =
        Prompt([this] { Backdrop(); }, "Save", "Save every control's bag to the file:", file_.string(), 200);
    if (!answer) return;
    if (answer->empty()) {
        MessageBox([this] { Backdrop(); }, "No file name was given: nothing was saved.", "tarvik demo");
        return;
    }
    Begin("^S save");
    const std::string& target = *answer;
    // The common way out for a save that fails after Begin: it logs, tells the user and calls
    // Finish, so callers return straight away.
    const auto refused = [&](std::string_view reason) {
        log_.Add("", "not saved to " + target);
        MessageBox([this] { Backdrop(); }, "Not saved to " + target + ":\n" + std::string(reason), "tarvik demo");
        Finish();
    };
    // Failures of single controls are not thrown to here but counted in unhandled_, so a changed
    // count means that the bags are incomplete. Nothing is written then, and a file already there
    // stays as it was.
    const int before = unhandled_;
    const FormBags bags = form_->Save();
    if (unhandled_ != before) return refused(lastUnhandled_);
    try {
        WriteFormFile(target, bags);
    } catch (const FormFileError& e) {
        return refused(ReasonFor(target, e.what()));
    }
    // Both are updated only after the write succeeded. A failed save therefore keeps the old file
    // name, and Quit goes on treating the form as changed.
    file_ = target;
    saved_ = FormFileText(bags);
    log_.Add("", "saved to " + file_.string());
    Finish();
}

void App::Load() {
    const auto answer =
        Prompt([this] { Backdrop(); }, "Load", "Load every control from the file:", file_.string(), 200);
    if (!answer) return;
    if (answer->empty()) {
        MessageBox([this] { Backdrop(); }, "No file name was given: nothing was loaded.", "tarvik demo");
        return;
    }
    Begin("^O load");
    FormBags bags;
    try {
        // Read into local bags, and below into a separate form, so a bad file leaves the form on
        // screen and its file name untouched.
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
    // Must follow Adopt, as Snapshot saves whatever form_ holds. Using the live form and not the
    // file's text means that Quit compares two texts produced the same way.
    saved_ = Snapshot();
}

// Ctrl+Q: at once when every control would save what was last saved or loaded, else after asking.
void App::Quit() {
    const std::optional<std::string> now = Snapshot();
    // The test of now matters: when the controls can't be saved there is no snapshot, and two
    // empty optionals would compare equal and quit without asking.
    if (now && now == saved_) {
        quit_ = true;
        return;
    }
    quit_ = Ask([this] { Backdrop(); },
                "The form has changes that are not saved (^S saves them).\nQuit without saving them?", "Quit", "quit",
                "go back");
}

// Gives the text a save would write now, without touching a file, or nothing when a control failed
// to save. muted_ is on just for this call, yet unhandled_ must still count for the check below to
// work.
std::optional<std::string> App::Snapshot() {
    const int before = unhandled_;
    muted_ = true;
    const FormBags bags = form_->Save();
    muted_ = false;
    if (unhandled_ != before) return std::nullopt;
    return FormFileText(bags);
}

// Builds a form without touching form_, so the caller decides whether to adopt it. The callback
// holds this App, which therefore has to outlive the form, and it may already be called while the
// constructor runs.
std::unique_ptr<DemoForm> App::MakeForm(const FormBags& bags, std::string& problem) {
    const int before = unhandled_;
    auto form = std::make_unique<DemoForm>(
        *this,
        [this](std::string_view control, platform::EventId id, std::span<int16_t> args) { OnEvent(control, id, args); },
        bags);
    // Any failure counted during construction rejects the whole form; it is destroyed on return,
    // and problem carries the last reason.
    if (unhandled_ == before) return form;
    problem = lastUnhandled_;
    return nullptr;
}

// The old form goes with its controls; the focus starts again in the first control.
void App::Adopt(std::unique_ptr<DemoForm> form) {
    // Destroys the previous form, so a reference to one of its controls taken earlier is dangling
    // from here on.
    form_ = std::move(form);
    current_ = 0;
    // Read before FocusFirst moves the focus; afterwards it would hold the new place.
    focusBefore_ = form_->Form().Focused();
    form_->FocusFirst();
    // Closes the step that Load began, which is why Load has no Finish of its own on success.
    Finish();
}

}  // namespace tarvik::demo
