#include "control_holder.hpp"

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

WindowSite* ControlHolder::Windows() {
    if (!windows_) return nullptr;
    hosted_->site.CreateWindows();
    return &hosted_->site;
}

void ControlHolder::Rebuild() {
    if (hosted_->site.RunningHandlers()) return;
    ++generation_;
    hosted_.reset();
    hosted_ = std::make_unique<Hosted>(host_);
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

void ControlHolder::UseWindows() noexcept { windows_ = true; }

}  // namespace tarvik::win32
