// One control's site on Win32: its windows, lifetime calls, ambient properties
// and events through the host, message boxes and the handlers' barrier.
#include <tarvik/platform/core/lifetime.hpp>
#include "platform/win32/window_internal.hpp"

namespace tarvik::win32 {
namespace {

std::wstring& Caption() {
    static std::wstring caption = L"Tarvikon";
    return caption;
}

}  // namespace

void SetMessageBoxCaption(std::wstring caption) { Caption() = std::move(caption); }

namespace detail {
void RunModalForm(State& site, platform::Form& form);  // modal_form.cpp
}

WindowSite::State::State(WindowSite& s, WindowHost& h) : self(s), host(h) {}

// The windows go with the site; the control's handlers are gone by then. The
// surface may sit in a container's window rather than on the parking window (a
// control rebuilt while in place): it goes by itself, or it would stay there
// with its site gone.
WindowSite::State::~State() {
    handlers = nullptr;
    if (HWND window = surface.Window(); window != nullptr && IsWindow(window)) DestroyWindow(window);
    if (parking) DestroyWindow(parking);
}

detail::WindowTextBox& WindowSite::State::BoxOf(Box box) noexcept {
    switch (box) {
    case Box::Text1: return text1;
    case Box::Text2: return text2;
    case Box::Text3: return text3;
    }
    return text1;
}

detail::WindowTextBox* WindowSite::State::BoxOfWindow(HWND window) noexcept {
    for (detail::WindowTextBox* box : {&text1, &text2, &text3}) {
        if (box->Window() == window) return box;
    }
    return nullptr;
}

bool WindowSite::State::AcceptsKeys(std::optional<Box> box) const noexcept {
    if (!surface.Enabled()) return false;
    if (!box) return true;
    const detail::WindowTextBox& target = *box == Box::Text1 ? text1 : *box == Box::Text2 ? text2 : text3;
    return picture1.Enabled() && target.Enabled();
}

bool WindowSite::State::Owns(HWND window) const noexcept {
    HWND surfaceWindow = surface.Window();
    return window != nullptr && (window == surfaceWindow || IsChild(surfaceWindow, window));
}

WindowSite::WindowSite(WindowHost& host) : state_(std::make_unique<State>(*this, host)) {}

WindowSite::~WindowSite() = default;

void WindowSite::InitNew() { platform::core::InitNew(state_->handlers, state_->Runner()); }

void WindowSite::Load(platform::PropertyBag& bag) { platform::core::Load(state_->handlers, bag, state_->Runner()); }

void WindowSite::Save(platform::PropertyBag& bag) { platform::core::Save(state_->handlers, bag, state_->Runner()); }

void WindowSite::Create(const platform::ControlDesign& design, platform::ControlHandlers& handlers) {
    State& s = *state_;
    if (s.handlers) Raise(kInvalidProcedureCall);
    s.parking = detail::CreateParking();
    s.surface.Build(design, s.parking);
    const FontRef font = s.surface.Font();
    s.picture1.Build(design.picture1, font, s.surface.Window());
    s.text1.Build(design.text1, font, s.picture1.Window());
    s.text2.Build(design.text2, font, s.picture1.Window());
    s.text3.Build(design.text3, font, s.picture1.Window());
    s.label1.Build(design.label1, font);
    s.label2.Build(design.label2, font);
    s.handlers = &handlers;
}

void WindowSite::Attach(HWND parent, const RECT& bounds) {
    HWND surface = state_->surface.Window();
    SetParent(surface, parent);
    state_->attached = true;
    SetBounds(bounds);
    ShowWindow(surface, SW_SHOWNA);
}

void WindowSite::Park() {
    HWND surface = state_->surface.Window();
    ShowWindow(surface, SW_HIDE);
    SetParent(surface, state_->parking);
    state_->attached = false;
}

void WindowSite::SetBounds(const RECT& bounds) {
    PlaceWindow(state_->surface.Window(), bounds.left, bounds.top, bounds.right - bounds.left,
                bounds.bottom - bounds.top, 0);
}

HWND WindowSite::SurfaceWindow() const noexcept { return state_->surface.Window(); }

SIZE WindowSite::PixelSize() const noexcept {
    return SIZE{detail::PixelsX(state_->surface.Width()), detail::PixelsY(state_->surface.Height())};
}

void WindowSite::TakeFocus() {
    HWND surface = state_->surface.Window();
    if (IsWindowVisible(surface)) {
        if (!state_->Owns(GetFocus())) ::SetFocus(surface);
    } else {
        state_->focus.MoveTo(detail::FocusPlace{true, std::nullopt});
    }
}

// Through a bitmap of the window's own drawing, for a container that draws the control itself.
void WindowSite::Draw(HDC dc, const RECT& bounds) {
    ApplyWindowUpdates();
    HWND surface = state_->surface.Window();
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

platform::Surface& WindowSite::UserControl() { return state_->surface; }
platform::PictureBox& WindowSite::Picture1() { return state_->picture1; }
platform::TextBox& WindowSite::Text1() { return state_->text1; }
platform::TextBox& WindowSite::Text2() { return state_->text2; }
platform::TextBox& WindowSite::Text3() { return state_->text3; }
platform::Label& WindowSite::Label1() { return state_->label1; }
platform::Label& WindowSite::Label2() { return state_->label2; }

bool WindowSite::AmbientUserMode() { return state_->host.AmbientUserMode(); }
std::string WindowSite::AmbientDisplayName() { return state_->host.AmbientDisplayName(); }
FontRef WindowSite::AmbientFont() { return state_->host.AmbientFont(); }

void WindowSite::PropertyChanged(std::string_view propertyName) { state_->host.PropertyChanged(propertyName); }

bool WindowSite::RunningHandlers() const noexcept { return state_->barrier.Running(); }

void WindowSite::RaiseEvent(EventId id, std::span<int16_t> args) {
    const auto depth = state_->barrier.Event();
    state_->host.RaiseEvent(id, args);
}

// The message box takes the window focus for as long as it is up; no control's
// focus moves, and the windows are brought back to it afterwards.
void WindowSite::MsgBox(std::string_view prompt) {
    HWND owner = state_->attached ? GetAncestor(state_->surface.Window(), GA_ROOT) : GetActiveWindow();
    ApplyWindowUpdates();  // the windows painted behind the box show the control as it is
    {
        const ModalBoxScope modal(state_->surface.Window());
        MessageBoxW(owner, Widened(prompt).c_str(), Caption().c_str(), MB_OK);
    }
    state_->focus.PostSync();
}

void WindowSite::ShowModal(platform::Form& form) {
    ApplyWindowUpdates();
    {
        const ModalBoxScope modal(state_->surface.Window());
        detail::RunModalForm(*state_, form);
    }
    state_->focus.PostSync();
}

Twips WindowSite::ScreenWidth() { return detail::ScreenWidthTwips(); }

Twips WindowSite::ScreenHeight() { return detail::ScreenHeightTwips(); }

}  // namespace tarvik::win32
