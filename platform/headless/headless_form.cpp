// The form: its sites, its ambient state, and the handlers the focus machine
// raises as the focus moves across them.
#include "headless_form_impl.hpp"

#include <new>
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include "headless_site_impl.hpp"

namespace tarvik::headless {

void HeadlessForm::Impl::LostFocus(const FocusPlace& place) {
    platform::core::RunLostFocus(place.site->impl().handlers, place.box);
}

void HeadlessForm::Impl::GotFocus(const FocusPlace& place) {
    platform::core::RunGotFocus(place.site->impl().handlers, place.box);
}

bool HeadlessForm::Impl::TakesFocus(const FocusPlace& place) noexcept {
    return place.site->impl().AcceptsKeys(place.box);
}

void HeadlessForm::Impl::FocusRefusedIn(HeadlessSite::Impl& site) {
    if (focus.site == &site.self && !TakesFocus(focus)) MoveFocus(FocusPlace{});
}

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
