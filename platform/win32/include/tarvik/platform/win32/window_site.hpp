#pragma once
// The framework on Win32: the control's surface as a real window, its frame as
// a child window, the boxes as EDIT controls and the labels drawn on the frame.
// The site holds the control's models from the start and runs windowless until
// CreateWindows builds its windows from them, on a hidden parking window of its
// own; an embedding container moves the surface into its window and back.
#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/form.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::win32 {

using platform::Box;
using platform::EventId;
using platform::Twips;

// What the embedding side (the OLE object and its container) gives the framework.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual bool AmbientUserMode() = 0;
    virtual std::string AmbientDisplayName() = 0;
    virtual FontRef AmbientFont() = 0;
    virtual void PropertyChanged(std::string_view propertyName) = 0;
    virtual void RaiseEvent(EventId id, std::span<int16_t> args) = 0;
    // The container's extender of this control, as an object; null when it offers none.
    virtual ObjectRef Extender() = 0;
    // The control changed its own size (pixels): the container may follow.
    virtual void SizeRequested(SIZE pixels) = 0;
    // The focus entered or left the control's windows.
    virtual void FocusEntered() = 0;
    virtual void FocusLeft() = 0;
    // An error left one of the control's handlers; the framework goes on.
    virtual void Unhandled(std::string_view handler, const Error& error) = 0;
    // Held while one of the control's windows handles a message: a handler that
    // calls out may have the container release the control, which must outlast
    // the message. The last Unhold may destroy the windows.
    virtual void Hold() noexcept = 0;
    virtual void Unhold() noexcept = 0;
};

class WindowSite final : public platform::Site {
public:
    explicit WindowSite(WindowHost& host);
    ~WindowSite() override;
    WindowSite(const WindowSite&) = delete;
    WindowSite& operator=(const WindowSite&) = delete;

    // The windows, made from what the models hold now; they show every later change.
    // Until then the control runs windowless. Once only: later calls do nothing.
    void CreateWindows();
    // Embedding (with windows): the surface becomes a child of `parent` at `bounds` (pixels, in the
    // parent's client area), or goes back to the parking window, hidden.
    void Attach(HWND parent, const RECT& bounds);
    void Park();
    // The container moves or sizes the control; Resize runs when the size changes.
    void SetBounds(const RECT& bounds);
    HWND SurfaceWindow() const noexcept;
    // The size of the surface in pixels, as its twips give it.
    SIZE PixelSize() const noexcept;
    // Gives the control the focus as tabbing into it does.
    void TakeFocus();
    // Whether one of the control's handlers, or an event it raised, is running now.
    bool RunningHandlers() const noexcept;
    // Draws the control as it looks into a device context, at `bounds`.
    void Draw(HDC dc, const RECT& bounds);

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
    FontRef AmbientFont() override;
    void PropertyChanged(std::string_view propertyName) override;
    void RaiseEvent(EventId id, std::span<int16_t> args) override;
    void MsgBox(std::string_view prompt) override;
    void ShowModal(platform::Form& form) override;
    Twips ScreenWidth() override;
    Twips ScreenHeight() override;

    // What the site holds, for the framework's own sources.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// For as long as it lives a modal box or form is up: the window focus going to it
// and coming back moves no control's focus (no LostFocus, GotFocus or leaving
// test), and when the outermost one ends the window focus goes back where it was,
// by a message posted to `notify` (at once when there is none).
class ModalBoxScope {
public:
    explicit ModalBoxScope(HWND notify) noexcept;
    ~ModalBoxScope();
    ModalBoxScope(const ModalBoxScope&) = delete;
    ModalBoxScope& operator=(const ModalBoxScope&) = delete;

private:
    HWND notify_;
};
bool ModalBoxUp() noexcept;
// The caption of the framework's message boxes: the server's name.
void SetMessageBoxCaption(std::wstring caption);
// Whether a screen reader's client still holds an accessible object of the framework's.
bool AccessibleObjectsInUse() noexcept;
// Forgets the window classes the framework registered; for the module's unload.
void UnregisterWindowClasses() noexcept;
// Deletes the GDI objects the framework keeps for the module's life (its fonts and
// memory DC); for an unload while the process goes on (a container freeing unused libraries).
void ReleaseGdiObjects() noexcept;

}  // namespace tarvik::win32
