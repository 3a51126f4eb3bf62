// The host's side of the form: what the controls report, the screen, and the
// keys that go to the focused control, the neutral field or the demo itself.
#include "demo_app.hpp"

#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/script/key_names.hpp>
#include <tarvik/server/type_library.hpp>
#include "demo_dialogs.hpp"
#include "demo_panel.hpp"
#include "demo_text.hpp"

namespace tarvik::demo {
namespace {

constexpr int kPanelLeft = 34;
constexpr int kFormTop = 1;

std::string Quoted(std::string_view text) { return bag::PrintValue(Variant(text)); }

std::string PlaceName(const headless::FocusPlace& at) {
    if (!at.site) return "Neutral";
    if (!at.box) return at.site->ControlName() + " (surface)";
    switch (*at.box) {
    case platform::Box::Text1: return at.site->ControlName() + ".Text1";
    case platform::Box::Text2: return at.site->ControlName() + ".Text2";
    case platform::Box::Text3: return at.site->ControlName() + ".Text3";
    }
    return "";
}

bool SamePlace(const headless::FocusPlace& a, const headless::FocusPlace& b) noexcept {
    return a.site == b.site && a.box == b.box;
}

// The name a script gives a curses key (script::KeyNamed); empty for keys that have none.
std::string_view KeyName(int code) noexcept {
    if (code == keys::Left) return "Left";
    if (code == keys::Right) return "Right";
    if (code == keys::Up) return "Up";
    if (code == keys::Down) return "Down";
    if (code == keys::Home) return "Home";
    if (code == keys::End) return "End";
    if (code == keys::Delete) return "Delete";
    if (code == keys::Backspace) return "Backspace";
    if (code == keys::Enter) return "Enter";
    return {};
}

std::string FunctionKeyName(int code) {
    for (int n = 1; n <= 12; ++n) {
        if (code == keys::Function(n)) return "F" + std::to_string(n);
    }
    return {};
}

}  // namespace

bool App::Start(const FormBags& bags, std::string& problem) {
    form_ = MakeForm(bags, problem);
    if (!form_) return false;
    saved_ = Snapshot();
    log_.Clear();
    log_.Begin("start");
    log_.Add("", bags.empty() ? "the form's controls placed, each with InitNew and the demo's settings"
                              : "the form's controls loaded from " + file_.string());
    return true;
}

int App::Run() {
    terminalUp_ = true;
    Begin("Tab");
    form_->FocusFirst();
    Finish();
    bool redraw = true;
    while (!quit_ && !QuitRequested()) {
        if (redraw) Draw();
        const Key key = ReadKey();
        redraw = key.kind != Key::Kind::None;
        if (key.kind != Key::Kind::Char && key.kind != Key::Kind::Special) continue;
        if (ScreenTooSmall()) continue;  // only Ctrl+C, which ReadKey hears, ends the demo here
        Handle(key);
    }
    terminalUp_ = false;
    // Ended by a signal: the status a shell expects of a program that it stopped.
    return QuitSignal() != 0 ? 128 + QuitSignal() : 0;
}

// ---- The screen

PlacedControl& App::Current() {
    const std::span<PlacedControl> controls = form_->Controls();
    return controls[current_ < controls.size() ? current_ : 0];
}

void App::Backdrop() {
    ClearScreen();
    const int rows = ScreenRows(), cols = ScreenColumns();
    if (ScreenTooSmall()) {
        const std::string notice = "The terminal is " + std::to_string(cols) + "x" + std::to_string(rows) +
                                   ": tarvik demo needs " + std::to_string(kMinColumns) + "x" +
                                   std::to_string(kMinRows) + " (^C quits)";
        int row = 0;
        for (const std::string& line : Wrap(notice, cols)) Put(row++, 0, line, Paint{.bold = true}, cols);
        caret_ = {};
        return;
    }
    DrawTitle(cols);
    caret_ = DrawForm(*form_, kFormTop, 0, kPanelLeft - 1);
    DrawPanel(Current(), form_->Form().Focused(), kFormTop, kPanelLeft, cols - kPanelLeft);
    const int helpRows = HelpRows(cols);
    const int logTop = kFormTop + kPanelRows;
    DrawLog(log_, logTop, rows - helpRows - logTop, cols);
    DrawHelp(rows - helpRows, cols);
}

void App::Draw() {
    Backdrop();
    Present(caret_.row, caret_.col);
}

// ---- What the controls report

void App::OnPropertyChanged(std::string_view control, std::string_view property) {
    if (!muted_) log_.Add(control, "PropertyChanged " + std::string(property));
}

void App::OnDataChanged(std::string_view control) {
    if (!muted_) log_.Add(control, "DataChanged");
}

// The control's handler waits here until the user closes the box.
void App::OnMsgBox(std::string_view control, std::string_view text) {
    log_.Add(control, "MsgBox " + Quoted(text));
    if (terminalUp_) MessageBox([this] { Backdrop(); }, text);
}

void App::OnFormShown(const platform::Form& form) { log_.Add("", "Form " + std::string(form.Name()) + " shown"); }

void App::OnFormClosed(const platform::Form& form) { log_.Add("", "Form " + std::string(form.Name()) + " closed"); }

void App::OnUnhandled(std::string_view control, std::string_view handler, const Error& e) {
    lastUnhandled_ = std::string(control) + ": an error left " + std::string(handler) + ": " + ErrorText(e);
    log_.Add(control, "Unhandled " + std::string(handler) + " " + ErrorText(e));
    ++unhandled_;
}

void App::OnPopupMenu(std::string_view control, const Variant&, const Variant&, const Variant&, const Variant&,
                      const Variant&) {
    log_.Add(control, "PopupMenu");
}

void App::RunModal(platform::Form& form) {
    if (!terminalUp_) {
        form.KeyPress(platform::keys::kEnter);
        return;
    }
    RunModalForm([this] { Backdrop(); }, form);
}

void App::OnEvent(std::string_view control, platform::EventId id, std::span<int16_t> args) {
    if (muted_) return;
    const server::Event* event = server::EventWithId(static_cast<int32_t>(id));
    std::string notice(event ? event->name : "Event " + std::to_string(static_cast<int32_t>(id)));
    if (event != nullptr) {
        for (std::size_t i = 0; i < event->parameters.size() && i < args.size(); ++i)
            notice += " " + std::string(event->parameters[i].name) + "=" + std::to_string(args[i]);
    }
    log_.Add(control, notice);
}

// ---- Keys

void App::Begin(std::string_view label) {
    log_.Begin(label);
    focusBefore_ = form_->Form().Focused();
}

// The panel follows the focus when it moves into a control; otherwise it stays where it
// was, also where Ctrl+P put it.
void App::Finish() {
    const headless::FocusPlace now = form_->Form().Focused();
    if (SamePlace(now, focusBefore_)) return;
    log_.Add("", "focus " + PlaceName(now));
    if (const PlacedControl* focused = form_->Focused())
        current_ = static_cast<std::size_t>(focused - form_->Controls().data());
}

void App::Handle(const Key& key) {
    if (const Command command = CommandFor(key); command != Command::None) return RunCommand(command);
    if (const Setting* setting = SettingFor(key)) return ChangeSetting(*setting);
    if (form_->NeutralFocused()) return EditNeutral(key);
    ToControl(key);
}

// The real keystroke path: the control's key filter decides what a box takes.
void App::ToControl(const Key& key) {
    headless::HeadlessForm& form = form_->Form();
    if (key.kind == Key::Kind::Special) {
        std::string name(KeyName(key.code));
        if (name.empty()) name = FunctionKeyName(key.code);
        if (name.empty()) return;
        Begin(name);
        script::PressKey(form, name);
        return Finish();
    }
    const char32_t c = key.ch;
    std::string_view named;
    if (c == 8 || c == 127) named = "Backspace";
    if (c == '\r' || c == '\n') named = "Enter";
    if (c == kEsc) named = "Esc";
    if (!named.empty()) {
        Begin(named);
        script::PressKey(form, named);
        return Finish();
    }
    if (c < 32) return;
    Begin(c == ' ' ? std::string("Space") : Utf8(c));
    form.Type(Utf8(c));
    Finish();
}

void App::EditNeutral(const Key& key) {
    std::string& text = form_->Neutral().text;
    const bool backspace = (key.kind == Key::Kind::Special && key.code == keys::Backspace) ||
                           (key.kind == Key::Kind::Char && (key.ch == 8 || key.ch == 127));
    if (backspace) {
        if (!text.empty()) text.erase(BytesOfCells(text, Cells(text) - 1));
    } else if (key.kind == Key::Kind::Char && key.ch >= 32) {
        text += Utf8(key.ch);
    }
}

}  // namespace tarvik::demo
