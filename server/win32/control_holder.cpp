#include "control_holder.hpp"

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/headless/headless.hpp>

namespace tarvik::win32 {
namespace {

// The name the windowless site carries, which it reports as its display name.
constexpr std::string_view kSiteName = "Tarvik1";

}  // namespace

struct ControlHolder::Windowless {
    Windowless(platform::Observer& observer, const platform::EventSink& events)
        : form(&observer), site(form.AddSite(std::string(kSiteName))), control(site) {
        site.Advise(events);
    }
    headless::HeadlessForm form;
    headless::HeadlessSite& site;
    Tarvik control;
};

struct ControlHolder::Windowed {
    explicit Windowed(WindowHost& host) : site(host), control(site) {}
    WindowSite site;
    Tarvik control;
};

ControlHolder::ControlHolder(platform::Observer& observer, platform::EventSink events, WindowHost& host)
    : observer_(observer),
      events_(std::move(events)),
      host_(host),
      windowless_(std::make_unique<Windowless>(observer_, events_)) {
    windowless_->site.InitNew();
}

ControlHolder::~ControlHolder() = default;

Tarvik& ControlHolder::Control() noexcept { return windowed_ ? windowed_->control : windowless_->control; }

platform::Site& ControlHolder::Site() noexcept {
    if (windowed_) return windowed_->site;
    return windowless_->site;
}

WindowSite* ControlHolder::Windows() noexcept { return windowed_ ? &windowed_->site : nullptr; }

bool ControlHolder::Running() const noexcept {
    return windowed_ ? windowed_->site.RunningHandlers() : windowless_->site.RunningHandlers();
}

void ControlHolder::Rebuild() {
    if (Running()) return;
    ++generation_;
    if (windowed_) {
        windowed_.reset();
        windowed_ = std::make_unique<Windowed>(host_);
    } else {
        windowless_.reset();
        windowless_ = std::make_unique<Windowless>(observer_, events_);
    }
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
    if (windowed_) return;
    bag::MemoryBag settings;
    windowless_->site.Save(settings);
    moving_ = true;
    try {
        auto next = std::make_unique<Windowed>(host_);
        next->site.Load(settings);
        windowed_ = std::move(next);
    } catch (...) {
        moving_ = false;
        throw;
    }
    moving_ = false;
    windowless_.reset();
}

}  // namespace tarvik::win32
