#pragma once
// The headless framework: an in-memory, deterministic implementation of every
// framework service, for tests, scripts and the terminal demo. Its rules are
// written down in docs/headless.md; everything a host could observe is reported
// to the form's Observer.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/form.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/observer.hpp>

namespace tarvik::headless {

using platform::Box;
using platform::EventId;
using platform::EventSink;
using platform::Observer;
using platform::Twips;

inline constexpr Twips kScreenWidth = 15360;
inline constexpr Twips kScreenHeight = 11520;
inline constexpr Twips kTwipsPerPixel = 15;

class HeadlessForm;

// One control's place on the form: its surface, constituents and services.
class HeadlessSite : public platform::Site {
public:
    ~HeadlessSite() override;

    const std::string& ControlName() const noexcept;

    // The host connects to the control's events (several sinks, called in order).
    void Advise(EventSink sink);

    // Test hooks that make the framework misbehave.
    // A by-name write of `member` on constituent `constituent` fails with `error`.
    void RefuseMember(std::string_view constituent, std::string_view member, Error error);
    // The extender lookup (the parent's Controls by name) fails with `error`.
    void BreakExtender(std::optional<Error> error);

    // Whether one of the control's handlers, or an event it raised, is running now.
    bool RunningHandlers() const noexcept;

    // platform::Site
    void Create(const platform::ControlDesign& design, platform::ControlHandlers& handlers) override;
    void InitNew() override;
    void Load(platform::PropertyBag& bag) override;
    void Save(platform::PropertyBag& bag) override;
    platform::Surface& UserControl() override;
    platform::PictureBox& Picture1() override;
    platform::TextBox& Text1() override;
    platform::TextBox& Text2() override;
    platform::TextBox& Text3() override;
    platform::Label& Label1() override;
    platform::Label& Label2() override;
    bool AmbientUserMode() override;
    std::string AmbientDisplayName() override;
    void AmbientDisplayNameInto(std::string& name) override;
    FontRef AmbientFont() override;
    void PropertyChanged(std::string_view propertyName) override;
    void RaiseEvent(EventId id, std::span<int16_t> args) override;
    void MsgBox(std::string_view prompt) override;
    void ShowModal(platform::Form& form) override;
    Twips ScreenWidth() override;
    Twips ScreenHeight() override;

    platform::TextBox& BoxOf(Box box);

    struct Impl;
    Impl& impl() noexcept { return *impl_; }

private:
    friend class HeadlessForm;
    HeadlessSite(HeadlessForm& form, std::string name);
    std::unique_ptr<Impl> impl_;
};

// The calls a form's controls made into the framework, for benchmarks and tests that count them.
struct FrameworkCounters {
    uint64_t moves = 0;            // Move, Width and Height writes of constituents
    uint64_t textWidths = 0;       // TextWidth measurements on surfaces
    uint64_t textWrites = 0;       // box text writes by program, the same text included
    uint64_t resizes = 0;          // resize notifications raised (surface and frame)
    int resizeNesting = 0;         // resize handlers running now, one inside the other
    int deepestResizeNesting = 0;  // the most of them at once so far
};

// Where the focus is: outside every control, on a control's surface, or in one of its boxes.
struct FocusPlace {
    HeadlessSite* site = nullptr;  // null: outside every control
    std::optional<Box> box;        // none: the surface
};

class HeadlessForm {
public:
    explicit HeadlessForm(Observer* observer = nullptr);
    ~HeadlessForm();
    HeadlessForm(const HeadlessForm&) = delete;
    HeadlessForm& operator=(const HeadlessForm&) = delete;

    Observer& observer() noexcept;
    void SetObserver(Observer* observer) noexcept;

    // Ambient user mode for every control at once (default: run mode).
    void SetUserMode(bool run) noexcept;
    bool UserMode() const noexcept;
    FontRef AmbientFont() const;

    // Places a site; the caller builds the control on it and then calls InitNew or Load.
    HeadlessSite& AddSite(std::string name);
    HeadlessSite* Find(std::string_view name) noexcept;
    std::span<HeadlessSite* const> Sites() const noexcept;

    // ---- The user
    // Clicks into a box (its caret stays where it is) or tabs onto the control (box: none).
    void Focus(HeadlessSite& site, std::optional<Box> box = std::nullopt);
    void FocusNone();  // a neutral control on the form takes the focus
    FocusPlace Focused() const noexcept;
    // One whole keystroke into whatever has the focus. keyAscii: the character it makes, if any.
    void KeyStroke(int16_t keyCode, int16_t shift, std::optional<int16_t> keyAscii);
    // Types each character of a UTF-8 text as one keystroke (US keyboard codes).
    void Type(std::string_view text);
    // Places the caret (and a selection) in a box, as a mouse would; raises nothing.
    void Select(HeadlessSite& site, Box box, int32_t start, int32_t length = 0);

    FrameworkCounters& Counters() noexcept;

    struct Impl;
    Impl& impl() noexcept { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarvik::headless
