// The form: its sites, its ambient state, the focus and its events, and the
// barrier around the control's handlers.
#include <new>
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include "headless_internal.hpp"

namespace tarvik::headless {
namespace detail {
namespace {

bool SamePlace(const FocusPlace& a, const FocusPlace& b) noexcept {
    return a.site == b.site && (a.site == nullptr || a.box == b.box);
}

// Marks the move whose LostFocus handler runs, for as long as it runs.
struct LosingScope {
    LosingScope(FocusMove*& slot, FocusMove& move) noexcept : slot(slot), outer(std::exchange(slot, &move)) {}
    ~LosingScope() { slot = outer; }
    LosingScope(const LosingScope&) = delete;
    LosingScope& operator=(const LosingScope&) = delete;
    FocusMove*& slot;
    FocusMove* outer;
};

}  // namespace

void FormState::Report(SiteState& site, std::string_view handler, const Error& error) {
    Watcher().OnUnhandled(site.name, handler, error);
}

// Focus moves raise LostFocus of what they leave and GotFocus of what they
// enter. A move asked for while a LostFocus handler runs takes over: the move
// in progress stops there, and the new one raises only the GotFocus of its target.
void FormState::MoveFocus(FocusPlace target) {
    if (!target.site) target.box.reset();
    if (losing_) {
        ReplaceMove(target);
        return;
    }
    if (SamePlace(focus, target)) return;
    const FocusPlace from = focus;
    FocusMove move;
    if (from.site && from.box) {
        LoseBox(from.site->impl(), *from.box, move);
        if (move.replaced) return;
    }
    const bool sameControl = from.site == target.site;
    if (from.site && !sameControl) {
        focus = FocusPlace{from.site, std::nullopt};
        LoseSurface(from.site->impl(), move);
        if (move.replaced) return;
    }
    Enter(target, sameControl);
}

void FormState::LoseBox(SiteState& site, platform::Box box, FocusMove& move) {
    const LosingScope losing(losing_, move);
    site.Run(BoxHandlerName(box, BoxEvent::LostFocus), [box](platform::ControlHandlers& h) { h.Box_LostFocus(box); });
}

void FormState::LoseSurface(SiteState& site, FocusMove& move) {
    const LosingScope losing(losing_, move);
    site.Run("UserControl_LostFocus", [](platform::ControlHandlers& h) { h.UserControl_LostFocus(); });
}

void FormState::Enter(FocusPlace target, bool fromSameControl) {
    focus = target;
    if (!target.site) return;
    SiteState& site = target.site->impl();
    if (target.box) {
        const platform::Box box = *target.box;
        site.Run(BoxHandlerName(box, BoxEvent::GotFocus), [box](platform::ControlHandlers& h) { h.Box_GotFocus(box); });
    } else if (!fromSameControl) {
        site.Run("UserControl_GotFocus", [](platform::ControlHandlers& h) { h.UserControl_GotFocus(); });
    }
}

void FormState::ReplaceMove(FocusPlace target) {
    losing_->replaced = true;
    // Later requests in the same handler are ordinary moves from the new place.
    losing_ = nullptr;
    Enter(target, false);
}

}  // namespace detail

HeadlessForm::HeadlessForm(Observer* observer) : impl_(std::make_unique<Impl>(observer)) {}

HeadlessForm::~HeadlessForm() = default;

Observer& HeadlessForm::observer() noexcept { return impl_->Watcher(); }

void HeadlessForm::SetObserver(Observer* observer) noexcept { impl_->SetObserver(observer); }

void HeadlessForm::SetUserMode(bool run) noexcept { impl_->userMode = run; }

bool HeadlessForm::UserMode() const noexcept { return impl_->userMode; }

FontRef HeadlessForm::AmbientFont() const { return MakeFont(impl_->ambientFont); }

HeadlessSite& HeadlessForm::AddSite(std::string name) {
    if (Find(name)) Raise(kInvalidProcedureCall);
    impl_->owned.push_back(std::unique_ptr<HeadlessSite>(new HeadlessSite(*this, std::move(name))));
    impl_->sites.push_back(impl_->owned.back().get());
    impl_->sitesByName.emplace(detail::FoldedName(impl_->sites.back()->ControlName()), impl_->sites.back());
    return *impl_->sites.back();
}

HeadlessSite* HeadlessForm::Find(std::string_view name) noexcept {
    try {
        const auto found = impl_->sitesByName.find(detail::FoldedName(name));
        return found == impl_->sitesByName.end() ? nullptr : found->second;
    } catch (const std::bad_alloc&) {
        for (HeadlessSite* site : impl_->sites) {
            if (conv::NamesEqual(site->ControlName(), name)) return site;
        }
        return nullptr;
    }
}

std::span<HeadlessSite* const> HeadlessForm::Sites() const noexcept { return impl_->sites; }

FrameworkCounters& HeadlessForm::Counters() noexcept { return impl_->counters; }

void HeadlessForm::Focus(HeadlessSite& site, std::optional<Box> box) { impl_->MoveFocus(FocusPlace{&site, box}); }

void HeadlessForm::FocusNone() { impl_->MoveFocus(FocusPlace{}); }

FocusPlace HeadlessForm::Focused() const noexcept { return impl_->focus; }

void HeadlessForm::Select(HeadlessSite& site, Box box, int32_t start, int32_t length) {
    site.impl().Box(box).Select(start, length);
}

}  // namespace tarvik::headless

namespace tarvik::headless::detail {

std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        if (c >= 'A' && c <= 'Z') folded[i] = static_cast<char>(c - 'A' + 'a');
        // Ñ (C3 91) folds to ñ (C3 B1), as NamesEqual compares them.
        else if (c == 0x91 && i > 0 && static_cast<unsigned char>(folded[i - 1]) == 0xC3) folded[i] = '\xB1';
    }
    return folded;
}

}  // namespace tarvik::headless::detail
