#pragma once
// The control and the framework it runs on. A host that only programs it gets the
// windowless framework; once a container gives it a site, it moves onto the
// Win32 framework with every setting it has, and stays there.
#include <functional>
#include <memory>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/observer.hpp>
#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32 {

class ControlHolder {
public:
    ControlHolder(platform::Observer& observer, platform::EventSink events, WindowHost& host);
    ~ControlHolder();

    Tarvik& Control() noexcept;
    platform::Site& Site() noexcept;
    // Null while the control runs windowless.
    WindowSite* Windows() noexcept;

    // A fresh control on the current framework, newly placed, loaded or saved. Asked
    // for while the control's own code runs (a container reloading it from its
    // Change), the same control is placed or loaded again instead: destroying it
    // would free the state its running handler returns into.
    void InitNew();
    void Load(platform::PropertyBag& bag);
    void Save(platform::PropertyBag& bag);
    // Onto the Win32 framework, keeping the settings; the move itself tells the host nothing.
    void UseWindows();
    bool Moving() const noexcept { return moving_; }
    // Counts the fresh controls made by InitNew and Load, so a caller can tell one was made.
    unsigned Generation() const noexcept { return generation_; }

private:
    struct Windowless;
    struct Windowed;
    void Rebuild();
    bool Running() const noexcept;

    platform::Observer& observer_;
    platform::EventSink events_;
    WindowHost& host_;
    std::unique_ptr<Windowless> windowless_;
    std::unique_ptr<Windowed> windowed_;
    bool moving_ = false;
    unsigned generation_ = 0;
};

}  // namespace tarvik::win32
