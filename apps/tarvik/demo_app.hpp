#pragma once
// The demo as the host of its form: it hears everything the controls do
// (headless::Observer), draws the screen, and turns keys into the user's
// actions on the form.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <tarvik/platform/headless/headless.hpp>
#include "demo_form.hpp"
#include "demo_keys.hpp"
#include "demo_log.hpp"
#include "demo_screen.hpp"
#include "demo_terminal.hpp"

namespace tarvik::demo {

inline constexpr std::string_view kDefaultFormFile = "tarvik-demo.bags";

class App final : public headless::Observer {
public:
    explicit App(std::filesystem::path file) : file_(std::move(file)) {}

    // Places the controls, from `bags` where they hold one. Before the terminal
    // is up, message boxes are recorded and answered at once. False, with the
    // reason in `problem`, when a control could not read its bag.
    bool Start(const FormBags& bags, std::string& problem);
    // The terminal loop, once the terminal is up; returns the exit status.
    int Run();

    // ---- headless::Observer
    void OnPropertyChanged(std::string_view control, std::string_view property) override;
    void OnDataChanged(std::string_view control) override;
    void OnMsgBox(std::string_view control, std::string_view text) override;
    void OnFormShown(const platform::Form& form) override;
    void OnFormClosed(const platform::Form& form) override;
    void OnUnhandled(std::string_view control, std::string_view handler, const Error& e) override;
    void OnPopupMenu(std::string_view control, const Variant& menu, const Variant& flags, const Variant& x,
                     const Variant& y, const Variant& defaultMenu) override;
    void RunModal(platform::Form& form) override;

private:
    // ---- The screen (demo_app.cpp)
    void Backdrop();
    void Draw();
    PlacedControl& Current();

    // ---- Keys (demo_app.cpp)
    void Handle(const Key& key);
    void ToControl(const Key& key);
    void EditNeutral(const Key& key);
    void OnEvent(std::string_view control, platform::EventId id, std::span<int16_t> args);
    // After each action: the focus move, if any, goes into the log.
    void Begin(std::string_view label);
    void Finish();

    // ---- Commands and settings (demo_actions.cpp)
    void RunCommand(Command command);
    void NextPanel();
    void Suspend();
    void ChangeSetting(const Setting& setting);
    void Reset();
    void About();
    void Save();
    void Load();
    void Quit();
    // The form file's text of every control's bag as the controls write it now,
    // heard by no log; none when a control cannot write its bag.
    std::optional<std::string> Snapshot();
    std::unique_ptr<DemoForm> MakeForm(const FormBags& bags, std::string& problem);
    void Adopt(std::unique_ptr<DemoForm> form);

    std::filesystem::path file_;
    std::unique_ptr<DemoForm> form_;
    EventLog log_;
    std::size_t current_ = 0;  // the control the panel shows, and the settings keys act on
    headless::FocusPlace focusBefore_;
    Caret caret_;
    bool terminalUp_ = false;
    bool quit_ = false;
    bool muted_ = false;                // the controls' notices go to no log
    std::optional<std::string> saved_;  // the form as last saved or loaded (Snapshot)
    int unhandled_ = 0;
    std::string lastUnhandled_;
};

}  // namespace tarvik::demo
