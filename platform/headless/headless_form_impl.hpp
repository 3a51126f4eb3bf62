#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tarvik/platform/core/focus_machine.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/headless/headless.hpp>

namespace tarvik::headless {

namespace detail {
// A name folded so that two names NamesEqual compares equal fold to the same text.
std::string FoldedName(std::string_view name);
}  // namespace detail

// Everything the form holds: its sites, its ambient state, the focus and the counters.
struct HeadlessForm::Impl {
    explicit Impl(Observer* observer) : observer_(observer) {}

    Observer& Watcher() noexcept { return observer_ ? *observer_ : defaultObserver_; }
    void SetObserver(Observer* observer) noexcept { observer_ = observer; }

    // Focus moves across the form's controls, by the core's focus machine.
    void MoveFocus(FocusPlace target) { focusMachine_.MoveTo(target); }

    // The focus machine's peer: the handlers a move raises, on the site of the place.
    static HeadlessSite* ControlOf(const FocusPlace& place) noexcept { return place.site; }
    static bool TakesFocus(const FocusPlace& place) noexcept;
    // A constituent of `site` was disabled: a focus there that it no longer takes
    // leaves the control, as a window system takes it from a disabled window.
    void FocusRefusedIn(HeadlessSite::Impl& site);
    void LostFocus(const FocusPlace& place);
    void GotFocus(const FocusPlace& place);
    void FocusLeft() noexcept {}
    void FocusEntered() noexcept {}
    void MoveReplaced() noexcept {}

    // Counts a resize notification and how deep such notifications nest.
    struct ResizeScope {
        explicit ResizeScope(FrameworkCounters& c) noexcept : counters(c) {
            ++counters.resizes;
            if (++counters.resizeNesting > counters.deepestResizeNesting)
                counters.deepestResizeNesting = counters.resizeNesting;
        }
        ~ResizeScope() { --counters.resizeNesting; }
        ResizeScope(const ResizeScope&) = delete;
        ResizeScope& operator=(const ResizeScope&) = delete;
        FrameworkCounters& counters;
    };

    bool userMode = true;
    FontDescription ambientFont;
    std::vector<std::unique_ptr<HeadlessSite>> owned;
    std::vector<HeadlessSite*> sites;
    // The sites by their names folded as NamesEqual compares them: every run-mode Text
    // read looks its control up by name, so a form of many controls must not scan.
    std::unordered_map<std::string, HeadlessSite*> sitesByName;
    FocusPlace focus;
    FrameworkCounters counters;

private:
    Observer defaultObserver_;
    Observer* observer_;
    platform::core::FocusMachine<FocusPlace, Impl> focusMachine_{focus, *this};
};

}  // namespace tarvik::headless
