#include "control_holder.hpp"

#include <utility>

namespace tarvik::win32 {

struct ControlHolder::Hosted {
    explicit Hosted(WindowHost& host) : site(host), control(site) {}
    WindowSite site;
    Tarvik control;
};

ControlHolder::ControlHolder(WindowHost& host) noexcept : host_(host) {}

ControlHolder::~ControlHolder() = default;

void ControlHolder::Start() {
    hosted_ = std::make_unique<Hosted>(host_);
    hosted_->site.InitNew();
}

Tarvik& ControlHolder::Control() noexcept { return hosted_->control; }

platform::Site& ControlHolder::Site() noexcept { return hosted_->site; }

WindowSite* ControlHolder::Windows() noexcept { return windows_ ? &hosted_->site : nullptr; }

// The new control is built before the old one goes: when building it fails, the
// caller still holds a control, and the control it held.
void ControlHolder::Rebuild() {
    if (hosted_->site.RunningHandlers()) return;
    auto fresh = std::make_unique<Hosted>(host_);
    if (windows_) fresh->site.CreateWindows();
    hosted_ = std::move(fresh);
    ++generation_;
}

void ControlHolder::InitNew() {
    Rebuild();
    Site().InitNew();
}

void ControlHolder::Load(platform::PropertyBag& bag) {
    Rebuild();
    Site().Load(bag);
}

void ControlHolder::Save(platform::PropertyBag& bag) { Site().Save(bag); }

void ControlHolder::UseWindows() {
    if (windows_) return;
    hosted_->site.CreateWindows();
    windows_ = true;
}

}  // namespace tarvik::win32
