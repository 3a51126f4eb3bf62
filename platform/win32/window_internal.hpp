#pragma once
// The Win32 framework's inner classes: units and colours, fonts, the
// constituents and the surface as windows, the focus, and a site's state. Only
// the sources of platform/win32 include this.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <tarvik/platform/constituent_members.hpp>
#include <tarvik/platform/core/focus_machine.hpp>
#include <tarvik/platform/core/handler_names.hpp>
#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/label_model.hpp>
#include <tarvik/platform/core/picture_box_model.hpp>
#include <tarvik/platform/core/surface_model.hpp>
#include <tarvik/platform/core/text_box_model.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/system_colours.hpp>
#include "platform/win32/wide_text.hpp"
#include "platform/win32/window_site.hpp"
#include "platform/win32/window_updates.hpp"

namespace tarvik::win32::detail {

using platform::Colour;

// Posted to the surface: bring the window focus to where the control's focus is.
inline constexpr UINT kSyncFocusMessage = WM_APP + 0x71;
// Posted to a surface when a modal box closes: the window focus back to the window (WPARAM) it left.
inline constexpr UINT kRestoreFocusMessage = WM_APP + 0x72;

// ---- Modal boxes and the focus (modal_focus.cpp)
void RestoreFocus(HWND window) noexcept;
// Whether the window focus leaving `window` for `next` goes to a modal box: one of the
// framework's, or any other whose owner, the top-level window of `window`, it disabled.
bool IsModalBoxFocus(HWND window, HWND next) noexcept;
bool IsSurfaceWindow(HWND window) noexcept;

// ---- Units and colours (units.cpp)
Twips TwipsPerPixelX() noexcept;
Twips TwipsPerPixelY() noexcept;
int PixelsX(Twips t) noexcept;
int PixelsY(Twips t) noexcept;
COLORREF ColorRefOf(Colour c) noexcept;
// The screen's size.
Twips ScreenWidthTwips() noexcept;
Twips ScreenHeightTwips() noexcept;

// ---- Fonts (font_handles.cpp): one GDI font for each description, kept for the module's life.
HFONT FontHandle(const FontDescription& font);
// The width of a text in a font, in twips: measured once on a memory DC, then remembered.
Twips MeasureText(const FontDescription& font, std::string_view text);
// Deletes the fonts and the memory DC, for the module's unload.
void ReleaseFontHandles() noexcept;

// ---- Window classes (window_classes.cpp)
HINSTANCE FrameworkModule() noexcept;
const wchar_t* SurfaceClass();
const wchar_t* FrameClass();
const wchar_t* ParkingClass();
const wchar_t* FormClass();

using State = WindowSite::State;

// The control's handlers, each error that leaves one reported to the host.
class HostHandlers final : public platform::core::HandlerRunner {
public:
    explicit HostHandlers(WindowHost& host) noexcept : host_(host) {}

private:
    void Unhandled(std::string_view handler, const Error& error) override { host_.Unhandled(handler, error); }
    WindowHost& host_;
};

// A rectangle in twips in whole pixels; a negative size shows as nothing.
RECT PixelRectOf(Twips left, Twips top, Twips width, Twips height) noexcept;

// A constituent is the core's model of it, mirrored into a window placed in whole pixels.
template <class Model>
class WindowConstituent : public Model {
public:
    template <class... ModelArgs>
    explicit WindowConstituent(State& site, ModelArgs&&... args) noexcept
        : Model(std::forward<ModelArgs>(args)...), site_(site) {}
    RECT PixelRect() const noexcept { return PixelRectOf(this->left_, this->top_, this->width_, this->height_); }

protected:
    State& site_;
};

// A GDI brush of one colour, remade when the colour changes.
class SolidBrush {
public:
    SolidBrush() = default;
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    ~SolidBrush() { Reset(); }
    HBRUSH For(Colour colour);

private:
    void Reset() noexcept;
    HBRUSH brush_ = nullptr;
    std::optional<Colour> colour_;
};

class WindowTextBox final : public WindowConstituent<platform::core::TextBoxModel> {
public:
    WindowTextBox(State& site, Box box);
    void Build(const platform::TextBoxDesign& design, FontRef font, HWND frame);

    void SetFocus() override;

    HWND Window() const noexcept { return window_; }
    State& Site() const noexcept { return site_; }
    // The EDIT's own handling of a message, behind the key preview.
    LRESULT Default(UINT message, WPARAM w, LPARAM l);
    // EN_CHANGE: a notice only when the text really changed.
    void OnEditChanged();
    // WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC from the frame.
    HBRUSH Paint(HDC dc);
    // What the model changed, onto the EDIT (window_updates.cpp decides when).
    void ApplyPlace() noexcept;
    void ApplySelection() noexcept;

protected:
    void OnPlaced() override;
    void OnEnabledChanged() override;
    void ShowText() override;
    void ShowSelection() override;
    void ShowLocked() override;
    void ShowColours() override;
    void ShowFont() override;
    platform::core::Selection ReadSelection() const override;

private:
    platform::core::Selection EditSelection() const;  // asks the EDIT

    HWND window_ = nullptr;
    WNDPROC editProc_ = nullptr;
    bool writing_ = false;
    SolidBrush brush_;
    RECT placed_{};                                           // the EDIT's rectangle as last applied
    mutable std::optional<platform::core::Selection> shown_;  // the EDIT's selection, when known
    bool selectionPending_ = false;
    unsigned selectionWrites_ = 0;
    int editing_ = 0;  // depth of the EDIT's own handling of input
};

class WindowLabel final : public WindowConstituent<platform::core::LabelModel> {
public:
    explicit WindowLabel(State& site) noexcept : WindowConstituent(site) {}
    void Build(const platform::LabelDesign& design, FontRef font);

    // Drawn on the frame with no background of its own.
    void Paint(HDC dc) const;
    // Invalidates the old and new rectangles of a change on the frame.
    void ApplyPaint() noexcept;

protected:
    void OnPlaced() override;
    Twips MeasureCaption(const FontDescription& font, std::string_view caption) const override;
    void ShowCaption(bool changed) override;
    void ShowColours() override { Invalidate(); }
    void ShowFont() override { Invalidate(); }

private:
    void Invalidate();

    RECT painted_{};  // where the frame last drew it, or was asked to
    bool repaint_ = false;
};

class WindowPictureBox final : public WindowConstituent<platform::core::PictureBoxModel> {
public:
    WindowPictureBox(State& site, platform::core::HandlerRunner& handlers) noexcept
        : WindowConstituent(site, handlers) {}
    void Build(const platform::PictureBoxDesign& design, FontRef font, HWND surface);

    HWND Window() const noexcept { return window_; }
    void Paint(HDC dc, const RECT& client);
    void ApplyPlace() noexcept;

protected:
    void OnPlaced() override;
    void OnEnabledChanged() override;
    void ShowBorder() override;
    void ShowBackColor() override;

private:
    HWND window_ = nullptr;
    RECT placed_{};  // the window's rectangle as last applied
};

class WindowSurface final : public platform::core::SurfaceModel {
public:
    WindowSurface(State& site, platform::core::HandlerRunner& handlers) : SurfaceModel(handlers), site_(site) {}
    void Build(const platform::ControlDesign& design, HWND parking);

    Twips TextWidth(std::string_view text) override;
    void PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                   const Variant& defaultMenu) override;
    platform::Constituent* ActiveControl() override;
    Object& Parent() override;
    std::span<platform::Constituent* const> Controls() override;

    HWND Window() const noexcept { return window_; }
    // The container sized the window: Resize runs when the size in twips changed.
    void Sized(int widthPixels, int heightPixels);
    void Paint(HDC dc, const RECT& client);
    // The sunken edge's thickness on each side.
    int BorderPixels() const noexcept { return BorderStyle() != 0 ? GetSystemMetrics(SM_CXEDGE) : 0; }

protected:
    Twips BorderWidth() const noexcept override { return BorderPixels() * TwipsPerPixelX(); }
    Twips BorderHeight() const noexcept override { return BorderPixels() * TwipsPerPixelY(); }
    void ShowSize(Twips oldWidth, Twips oldHeight) override;
    void ShowBorder() override;
    void ShowBackColor() override;
    void ShowEnabled() override;

private:
    State& site_;
    HWND window_ = nullptr;
    bool sizing_ = false;
};

// The surface's Parent: its "Controls" by the control's name gives the container's extender.
class ContainerObject final : public Object {
public:
    explicit ContainerObject(State& site) : site_(site) {}
    std::string_view TypeName() const override { return "Form"; }
    Variant Call(std::string_view member, std::span<const Variant> args) override;

private:
    State& site_;
};

// Where the control's focus is: outside it, on its surface, or in a box.
struct FocusPlace {
    bool inside = false;
    std::optional<Box> box;
    friend bool operator==(const FocusPlace&, const FocusPlace&) = default;
};

// The control's focus: the core's focus machine, driven by the windows' focus
// messages. A move the control asks for while a LostFocus handler runs replaces
// the move in progress, and the window focus is brought to it once the message
// that started the move is done.
class FocusModel {
public:
    explicit FocusModel(State& site) : site_(site) {}
    FocusPlace Place() const noexcept { return focus_; }
    void MoveTo(FocusPlace target);
    // A box asks for the focus (TextBox::SetFocus).
    void Request(Box box);
    // The window focus moved: `gained` is ours, or `lost` went to a window outside.
    void WindowGained(FocusPlace place);
    void WindowLost(HWND next);
    // Focus messages are not the user's while the control moves the window focus itself.
    void Suspend() noexcept { ++suspended_; }
    void Resume() noexcept { --suspended_; }
    void PostSync();
    void Sync();

    // The focus machine's peer: the handlers a move raises, and the host's notices.
    static bool ControlOf(const FocusPlace& place) noexcept { return place.inside; }
    bool TakesFocus(const FocusPlace& place) const noexcept;
    void LostFocus(const FocusPlace& place);
    void GotFocus(const FocusPlace& place);
    void FocusLeft();
    void FocusEntered();
    void MoveReplaced() { PostSync(); }

private:
    HWND WindowOf(FocusPlace place) const;

    State& site_;
    FocusPlace focus_;
    platform::core::FocusMachine<FocusPlace, FocusModel> machine_{focus_, *this};
    int suspended_ = 0;
    bool syncPending_ = false;
    unsigned moves_ = 0;  // counts the moves, so a request sees whether its window message moved the focus
};

// A site's changes not yet applied to its windows (window_updates.cpp).
class PendingUpdates {
public:
    explicit PendingUpdates(State& site) noexcept : site_(site) {}
    ~PendingUpdates();
    PendingUpdates(const PendingUpdates&) = delete;
    PendingUpdates& operator=(const PendingUpdates&) = delete;
    // Something changed: applied when the outermost scope closes, at once outside any.
    void Changed() noexcept;
    void Apply() noexcept;

private:
    friend void win32::ApplyWindowUpdates() noexcept;
    void Unlist() noexcept;

    State& site_;
    PendingUpdates* next_ = nullptr;
    bool listed_ = false;
};

// A window that holds no focus of the user's: the parking window.
HWND CreateParking();

// Window procedures (window_procs.cpp).
LRESULT CALLBACK SurfaceProc(HWND window, UINT message, WPARAM w, LPARAM l);
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM w, LPARAM l);
LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM w, LPARAM l);
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM w, LPARAM l);  // modal_form.cpp

// Accessibility (accessibility.cpp): WM_GETOBJECT's answer for the surface and a
// box, none when the system's own will do; the boxes' z-order as on screen.
std::optional<LRESULT> SurfaceAccessibleObject(State& site, WPARAM w, LPARAM l);
std::optional<LRESULT> BoxAccessibleObject(const WindowTextBox& box, WPARAM w, LPARAM l);
void ApplyReadingOrder(State& site) noexcept;

// Key preview (key_preview.cpp): the surface's handlers before the focused box's.
void PreviewKeyDown(State& site, WindowTextBox* box, WPARAM w, LPARAM l);
void PreviewChar(State& site, WPARAM w, LPARAM l);
void PreviewKeyUp(State& site, WindowTextBox* box, WPARAM w, LPARAM l);

}  // namespace tarvik::win32::detail

namespace tarvik::win32 {

struct WindowSite::State {
    explicit State(WindowSite& self, WindowHost& host);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    detail::WindowTextBox& BoxOf(Box box) noexcept;
    detail::WindowTextBox* BoxOfWindow(HWND window) noexcept;
    bool AcceptsKeys(std::optional<Box> box) const noexcept;
    bool Owns(HWND window) const noexcept;

    WindowSite& self;
    WindowHost& host;
    detail::HostHandlers handlers{host};
    HWND parking = nullptr;
    detail::WindowSurface surface{*this, handlers};
    detail::WindowPictureBox picture1{*this, handlers};
    detail::WindowTextBox text1{*this, Box::Text1};
    detail::WindowTextBox text2{*this, Box::Text2};
    detail::WindowTextBox text3{*this, Box::Text3};
    detail::WindowLabel label1{*this};
    detail::WindowLabel label2{*this};
    const std::array<platform::Constituent*, 6> controls{&picture1, &text1, &text2, &text3, &label1, &label2};
    detail::ContainerObject parent{*this};
    detail::FocusModel focus{*this};
    bool attached = false;
    // Last, so it goes first: a site that is going has nothing left to apply.
    detail::PendingUpdates updates{*this};
};

}  // namespace tarvik::win32
