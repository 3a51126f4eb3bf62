#pragma once
// The control and the Win32 site it runs on. A host that only programs it finds
// it windowless; once a container gives it a site, its windows are made from
// what it holds when they are first needed, and it keeps them.
#include <memory>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32 {

class ControlHolder {
public:
    explicit ControlHolder(WindowHost& host) noexcept;
    ~ControlHolder();

    // The first control, newly placed: once the host can answer the site's questions.
    void Start();

    Tarvik& Control() noexcept;
    platform::Site& Site() noexcept;
    // Null while the control runs windowless; otherwise its windows, made now if they are not yet.
    WindowSite* Windows();

    // A fresh control, newly placed, loaded or saved; it has windows when the one it
    // replaces had them. Asked for while the control's own code runs (a container
    // reloading it from its Change), the same control is placed or loaded again
    // instead: destroying it would free the state its running handler returns into.
    void InitNew();
    void Load(platform::PropertyBag& bag);
    void Save(platform::PropertyBag& bag);
    // From now on the control has windows, made from its settings when first asked for
    // (so the InitNew or Load that follows a new site builds them once); the host hears
    // nothing of it.
    void UseWindows() noexcept;
    // Counts the fresh controls made by InitNew and Load, so a caller can tell one was made.
    unsigned Generation() const noexcept { return generation_; }

private:
    struct Hosted;
    void Rebuild();

    WindowHost& host_;
    std::unique_ptr<Hosted> hosted_;
    bool windows_ = false;
    unsigned generation_ = 0;
};

}  // namespace tarvik::win32
