// One control's site on Win32: its windows, lifetime calls, ambient properties
// and events through the host, message boxes and the handlers' barrier.
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/core/lifetime.hpp>
#include <tarvik/platform/core/site_models.hpp>
#include "units.hpp"
#include "window_classes.hpp"
#include "window_moves.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32 {
namespace {

std::wstring& Caption() {
    static std::wstring caption = L"Tarvikon";
    return caption;
}

}  // namespace

void SetMessageBoxCaption(std::wstring caption) { Caption() = std::move(caption); }

namespace detail {
void RunModalForm(WindowSite::Impl& site, platform::Form& form);  // modal_form.cpp
}

WindowSite::Impl::Impl(WindowSite& s, WindowHost& h) : self(s), host(h) {}

// The windows go with the site; the control's handlers are gone by then. The
// surface may sit in a container's window rather than on the parking window (a
// control rebuilt while in place): it goes by itself, or it would stay there
// with its site gone.
WindowSite::Impl::~Impl() {
    handlers.Unbind();
    if (HWND window = surface.Window(); window != nullptr && IsWindow(window)) DestroyWindow(window);
    if (parking) DestroyWindow(parking);
}

detail::WindowTextBox& WindowSite::Impl::BoxOf(Box box) noexcept {
    switch (box) {
    case Box::Text1: return text1;
    case Box::Text2: return text2;
    case Box::Text3: return text3;
    }
    return text1;
}

detail::WindowTextBox* WindowSite::Impl::BoxOfWindow(HWND window) noexcept {
    for (detail::WindowTextBox* box : {&text1, &text2, &text3}) {
        if (box->Window() == window) return box;
    }
    return nullptr;
}

bool WindowSite::Impl::AcceptsKeys(std::optional<Box> box) const noexcept {
    return platform::core::AcceptsKeys(*this, box);
}

bool WindowSite::Impl::Owns(HWND window) const noexcept {
    HWND surfaceWindow = surface.Window();
    return window != nullptr && (window == surfaceWindow || IsChild(surfaceWindow, window));
}

WindowSite::WindowSite(WindowHost& host) : impl_(std::make_unique<Impl>(*this, host)) {}

WindowSite::~WindowSite() = default;

void WindowSite::InitNew() { platform::core::InitNew(impl_->handlers.Handlers(), impl_->handlers); }

void WindowSite::Load(platform::PropertyBag& bag) {
    platform::core::Load(impl_->handlers.Handlers(), bag, impl_->handlers);
}

void WindowSite::Save(platform::PropertyBag& bag) {
    platform::core::Save(impl_->handlers.Handlers(), bag, impl_->handlers);
}

void WindowSite::Create(const platform::ControlDesign& design, platform::ControlHandlers& handlers) {
    platform::core::BuildModels(*impl_, design, handlers);
}

void WindowSite::CreateWindows() {
    WindowSite::Impl& s = *impl_;
    if (s.parking) return;
    s.parking = detail::CreateParking();
    s.surface.CreateView(s.parking);
    s.picture1.CreateView(s.surface.Window());
    for (detail::WindowTextBox* box : {&s.text1, &s.text2, &s.text3}) box->CreateView(s.picture1.Window());
    s.label1.CreateView();
    s.label2.CreateView();
    s.updates.Changed();  // the boxes' reading order and the selections the models hold
}

void WindowSite::Attach(HWND parent, const RECT& bounds) {
    HWND surface = impl_->surface.Window();
    SetParent(surface, parent);
    impl_->attached = true;
    SetBounds(bounds);
    ShowWindow(surface, SW_SHOWNA);
}

void WindowSite::Park() {
    HWND surface = impl_->surface.Window();
    ShowWindow(surface, SW_HIDE);
    SetParent(surface, impl_->parking);
    impl_->attached = false;
}

void WindowSite::SetBounds(const RECT& bounds) {
    PlaceWindow(impl_->surface.Window(), bounds.left, bounds.top, bounds.right - bounds.left,
                bounds.bottom - bounds.top, 0);
}

HWND WindowSite::SurfaceWindow() const noexcept { return impl_->surface.Window(); }

SIZE WindowSite::PixelSize() const noexcept {
    return SIZE{detail::PixelsX(impl_->surface.Width()), detail::PixelsY(impl_->surface.Height())};
}

void WindowSite::TakeFocus() {
    HWND surface = impl_->surface.Window();
    if (IsWindowVisible(surface)) {
        if (!impl_->Owns(GetFocus())) ::SetFocus(surface);
    } else {
        impl_->focus.MoveTo(detail::ControlFocus{true, std::nullopt});
    }
}

// Through a bitmap of the window's own drawing, for a container that draws the control itself.
void WindowSite::Draw(HDC dc, const RECT& bounds) {
    platform::core::ApplyPendingUpdates();
    HWND surface = impl_->surface.Window();
    const SIZE size = PixelSize();
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, size.cx, size.cy);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(surface, WM_PRINT, reinterpret_cast<WPARAM>(memory),
                 PRF_CLIENT | PRF_CHILDREN | PRF_NONCLIENT | PRF_ERASEBKGND);
    StretchBlt(dc, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, memory, 0, 0,
               size.cx, size.cy, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

platform::Surface& WindowSite::UserControl() { return impl_->surface; }
platform::PictureBox& WindowSite::Picture1() { return impl_->picture1; }
platform::TextBox& WindowSite::Text1() { return impl_->text1; }
platform::TextBox& WindowSite::Text2() { return impl_->text2; }
platform::TextBox& WindowSite::Text3() { return impl_->text3; }
platform::Label& WindowSite::Label1() { return impl_->label1; }
platform::Label& WindowSite::Label2() { return impl_->label2; }

bool WindowSite::AmbientUserMode() { return impl_->host.AmbientUserMode(); }
std::string WindowSite::AmbientDisplayName() { return impl_->host.AmbientDisplayName(); }
FontRef WindowSite::AmbientFont() { return impl_->host.AmbientFont(); }

void WindowSite::PropertyChanged(std::string_view propertyName) { impl_->host.PropertyChanged(propertyName); }

bool WindowSite::RunningHandlers() const noexcept { return impl_->handlers.Running(); }

void WindowSite::RaiseEvent(EventId id, std::span<int16_t> args) {
    const auto depth = impl_->handlers.Event();
    impl_->host.RaiseEvent(id, args);
}

// The message box takes the window focus for as long as it is up; no control's
// focus moves, and the windows are brought back to it afterwards.
void WindowSite::MsgBox(std::string_view prompt) {
    HWND owner = impl_->attached ? GetAncestor(impl_->surface.Window(), GA_ROOT) : GetActiveWindow();
    platform::core::ApplyPendingUpdates();  // the windows painted behind the box show the control as it is
    {
        const ModalBoxScope modal(impl_->surface.Window());
        MessageBoxW(owner, com::Widened(prompt).c_str(), Caption().c_str(), MB_OK);
    }
    impl_->focus.PostSync();
}

void WindowSite::ShowModal(platform::Form& form) {
    platform::core::ApplyPendingUpdates();
    {
        const ModalBoxScope modal(impl_->surface.Window());
        detail::RunModalForm(*impl_, form);
    }
    impl_->focus.PostSync();
}

Twips WindowSite::ScreenWidth() { return detail::ScreenWidthTwips(); }

Twips WindowSite::ScreenHeight() { return detail::ScreenHeightTwips(); }

}  // namespace tarvik::win32
