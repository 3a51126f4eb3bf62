// One control's place on the form: its lifetime calls, ambient properties,
// events to the host, message boxes and modal forms.
#include "headless_site_impl.hpp"

#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/core/lifetime.hpp>
#include <tarvik/platform/core/site_models.hpp>

namespace tarvik::headless {
namespace detail {

void SiteHandlers::Unhandled(std::string_view handler, const Error& error) {
    site_.Watcher().OnUnhandled(site_.name, handler, error);
}

}  // namespace detail

HeadlessSite::Impl::Impl(HeadlessForm& f, HeadlessSite& s, std::string n)
    : form(f), self(s), name(std::move(n)), extender(std::make_shared<detail::ExtenderObject>(*this)) {}

// A control may hold its extender longer than the form lives.
HeadlessSite::Impl::~Impl() { extender->Detach(); }

Observer& HeadlessSite::Impl::Watcher() noexcept { return form.observer(); }

detail::HeadlessTextBox& HeadlessSite::Impl::Box(platform::Box box) noexcept {
    switch (box) {
    case platform::Box::Text1: return text1;
    case platform::Box::Text2: return text2;
    case platform::Box::Text3: return text3;
    }
    return text1;
}

bool HeadlessSite::Impl::AcceptsKeys(std::optional<platform::Box> box) const noexcept {
    return platform::core::AcceptsKeys(*this, box);
}

const detail::Refusal* HeadlessSite::Impl::RefusalFor(std::string_view constituent,
                                                      std::string_view member) const noexcept {
    for (const detail::Refusal& r : refusals) {
        if (conv::NamesEqual(r.constituent, constituent) && conv::NamesEqual(r.member, member)) return &r;
    }
    return nullptr;
}

HeadlessSite::HeadlessSite(HeadlessForm& form, std::string name)
    : impl_(std::make_unique<Impl>(form, *this, std::move(name))) {}

HeadlessSite::~HeadlessSite() = default;

const std::string& HeadlessSite::ControlName() const noexcept { return impl_->name; }

// RaiseEvent calls the sinks in the order they were added here. Nothing compares them, so one
// advised twice is called twice.
void HeadlessSite::Advise(EventSink sink) { impl_->sinks.push_back(std::make_shared<EventSink>(std::move(sink))); }

void HeadlessSite::InitNew() { platform::core::InitNew(impl_->handlers.Handlers(), impl_->handlers); }

void HeadlessSite::Load(platform::PropertyBag& bag) {
    platform::core::Load(impl_->handlers.Handlers(), bag, impl_->handlers);
}

void HeadlessSite::Save(platform::PropertyBag& bag) {
    platform::core::Save(impl_->handlers.Handlers(), bag, impl_->handlers);
}

// Refusing the same pair again replaces the error in place, so RefusalFor, which stops at the
// first match, finds the newest one.
void HeadlessSite::RefuseMember(std::string_view constituent, std::string_view member, Error error) {
    for (detail::Refusal& r : impl_->refusals) {
        if (conv::NamesEqual(r.constituent, constituent) && conv::NamesEqual(r.member, member)) {
            r.error = std::move(error);
            return;
        }
    }
    impl_->refusals.push_back(detail::Refusal{std::string(constituent), std::string(member), std::move(error)});
}

void HeadlessSite::BreakExtender(std::optional<Error> error) { impl_->brokenExtender = std::move(error); }

bool HeadlessSite::RunningHandlers() const noexcept { return impl_->handlers.Running(); }

void HeadlessSite::Create(const platform::ControlDesign& design, platform::ControlHandlers& handlers) {
    platform::core::BuildModels(*impl_, design, handlers);
}

platform::Surface& HeadlessSite::UserControl() { return impl_->surface; }
platform::PictureBox& HeadlessSite::Picture1() { return impl_->picture1; }
platform::TextBox& HeadlessSite::Text1() { return impl_->text1; }
platform::TextBox& HeadlessSite::Text2() { return impl_->text2; }
platform::TextBox& HeadlessSite::Text3() { return impl_->text3; }
platform::Label& HeadlessSite::Label1() { return impl_->label1; }
platform::Label& HeadlessSite::Label2() { return impl_->label2; }
platform::TextBox& HeadlessSite::BoxOf(Box box) { return impl_->Box(box); }

bool HeadlessSite::AmbientUserMode() { return impl_->form.UserMode(); }

std::string HeadlessSite::AmbientDisplayName() { return impl_->name; }

void HeadlessSite::AmbientDisplayNameInto(std::string& name) { name.assign(impl_->name); }

// The ambient font belongs to the container: the control gets a copy of its own.
FontRef HeadlessSite::AmbientFont() { return impl_->form.AmbientFont(); }

void HeadlessSite::PropertyChanged(std::string_view propertyName) {
    impl_->Watcher().OnPropertyChanged(impl_->name, propertyName);
}

void HeadlessSite::RaiseEvent(EventId id, std::span<int16_t> args) {
    const auto depth = impl_->handlers.Event();
    // By index and by shared handle: a sink may advise another one while it runs.
    for (std::size_t i = 0; i < impl_->sinks.size(); ++i) {
        const std::shared_ptr<EventSink> sink = impl_->sinks[i];
        (*sink)(id, args);
    }
}

void HeadlessSite::MsgBox(std::string_view prompt) { impl_->Watcher().OnMsgBox(impl_->name, prompt); }

// The form is loaded before the watcher is told it is shown. An exception from RunModal skips both
// the closing key and the OnFormClosed report.
void HeadlessSite::ShowModal(platform::Form& form) {
    form.Load(ScreenWidth(), ScreenHeight());
    Observer& watcher = impl_->Watcher();
    watcher.OnFormShown(form);
    watcher.RunModal(form);
    // A driver that left the form open: close it as the user would, once.
    if (form.IsLoaded()) form.KeyPress(platform::keys::kEscape);
    watcher.OnFormClosed(form);
}

Twips HeadlessSite::ScreenWidth() { return kScreenWidth; }
Twips HeadlessSite::ScreenHeight() { return kScreenHeight; }

}  // namespace tarvik::headless
