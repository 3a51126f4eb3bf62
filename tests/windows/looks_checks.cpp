// tarvik-looks-test: how the control and its About form look on screen, read
// back from their pixels and windows: the two borders in Wine's ATL container (and
// a font change and a box's new width followed in place), and the About form of a
// control without a client site.
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <string>
#include <vector>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include "check.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;

using AxWinInit = BOOL(WINAPI*)();
using AxGetControl = HRESULT(WINAPI*)(HWND, IUnknown**);

constexpr int kTwipsPerPixel = 15;  // Wine's 96 pixels per inch
constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);

void Hold(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    while (GetTickCount() < until) {
        Pump();
        Sleep(20);
    }
}

DISPID IdOf(std::string_view name) { return server::MemberNamed(name)->dispid; }

void SetLong(IDispatch& control, std::string_view name, long value) {
    Dispatcher members(control);
    VARIANT v = Long(value);
    EXPECT_OK(members.Put(IdOf(name), ByRef(v)).hr);
}

// The pixels of a window as it shows, its frame included.
class Pixels {
public:
    explicit Pixels(HWND window) : window_(window), dc_(GetWindowDC(window)) {
        RECT r{};
        GetWindowRect(window, &r);
        width_ = r.right - r.left;
        height_ = r.bottom - r.top;
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    ~Pixels() { ReleaseDC(window_, dc_); }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

private:
    HWND window_;
    HDC dc_;
    int width_ = 0, height_ = 0;
};

std::string Colour(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

HWND FrameOf(HWND surface) { return GetWindow(surface, GW_CHILD); }

// Three-dimensional with a border: the surface's sunken edge, outside the frame,
// which draws no border of its own.
void CheckSunkenEdge(HWND surface) {
    const Pixels shown(surface);
    const int middle = shown.Height() / 2;
    EXPECT_EQ(Colour(shown.At(0, middle)), Colour(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(Colour(shown.At(1, middle)), Colour(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(Colour(shown.At(shown.Width() - 1, middle)), Colour(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(Colour(shown.At(shown.Width() / 2, shown.Height() - 1)), Colour(GetSysColor(COLOR_BTNHIGHLIGHT)));
    const Pixels frame(FrameOf(surface));
    const COLORREF inside = frame.At(frame.Width() / 2, 1);
    EXPECT_EQ(Colour(frame.At(0, frame.Height() / 2)), Colour(inside));
    EXPECT_EQ(Colour(frame.At(frame.Width() - 1, frame.Height() / 2)), Colour(inside));
}

// Flat with a border: one line of one colour all round, the background right inside it.
void CheckSingleLine(HWND surface) {
    const Pixels shown(surface);
    const int middle = shown.Height() / 2;
    const COLORREF line = shown.At(0, middle);
    EXPECT_EQ(Colour(line), Colour(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(Colour(shown.At(shown.Width() - 1, middle)), Colour(line));
    EXPECT_EQ(Colour(shown.At(shown.Width() / 2, 0)), Colour(line));
    EXPECT_EQ(Colour(shown.At(shown.Width() / 2, shown.Height() - 1)), Colour(line));
    const COLORREF inside = shown.At(shown.Width() / 2, 1);
    EXPECT_TRUE(inside != line);
    EXPECT_EQ(Colour(shown.At(1, middle)), Colour(inside));
    EXPECT_EQ(Colour(shown.At(shown.Width() - 2, middle)), Colour(inside));
}

int WidthOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

// In place too, a change of the font object itself widens the control that grows with its content.
void CheckFontFollowed(IDispatch& control, HWND surface) {
    Dispatcher members(control);
    EXPECT_OK(members.Put(IdOf("AutoSize"), Bool(true)).hr);
    Outcome font = members.Get(IdOf("Font"));
    ComPtr<IFont> standard;
    if (V_VT(&font.value) == VT_DISPATCH && V_DISPATCH(&font.value) != nullptr)
        V_DISPATCH(&font.value)->QueryInterface(IID_IFont, reinterpret_cast<void**>(standard.Out()));
    EXPECT_TRUE(static_cast<bool>(standard));
    if (!standard) return;
    Pump();
    const int plain = WidthOf(surface);
    CY larger{};
    larger.int64 = 14 * 10000;
    EXPECT_OK(standard->put_Size(larger));
    Pump();
    EXPECT_TRUE(WidthOf(surface) > plain);
}

// A box's window in its frame's client area.
RECT PlaceOf(HWND box) {
    RECT r{};
    GetWindowRect(box, &r);
    MapWindowPoints(nullptr, GetParent(box), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void PutText(IDispatch& control, std::string_view text) {
    Dispatcher members(control);
    VARIANT value = Text(text);
    EXPECT_OK(members.Put(IdOf("Text"), value).hr);
    VariantClear(&value);
    Pump();
}

void SendKey(HWND box, WORD key, wchar_t character) {
    SendMessageW(box, WM_KEYDOWN, key, 1);
    SendMessageW(box, WM_CHAR, character, 1);
    SendMessageW(box, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    Pump();
}

// The frame's pixels, boxes included, but for those of `skipped` (whose caret blinks).
std::vector<COLORREF> Shown(HWND frame, HWND skipped) {
    const Pixels pixels(frame);
    RECT place{}, origin{};
    GetWindowRect(skipped, &place);
    GetWindowRect(frame, &origin);
    OffsetRect(&place, -origin.left, -origin.top);
    std::vector<COLORREF> shown;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            const POINT at{x, y};
            shown.push_back(PtInRect(&place, at) ? CLR_INVALID : pixels.At(x, y));
        }
    return shown;
}

// The boxes' windows are where the layout put them once the call or the key that
// changed the day box's width has returned: narrower for one digit, the month box
// moved by as much, and both back for two digits. What the frame shows then is what
// it shows once it is painted again from nothing: the moved boxes, the separators
// and what the year box left.
void CheckBoxesFollow(IDispatch& control, HWND surface) {
    HWND frame = FrameOf(surface);
    HWND day = GetDlgItem(frame, 1);
    HWND month = GetDlgItem(frame, 2);
    EXPECT_TRUE(day != nullptr && month != nullptr);
    if (!day || !month) return;
    PutText(control, "15/11/2003");
    const RECT wide = PlaceOf(day);
    const int gap = PlaceOf(month).left - wide.right;
    const auto follows = [&](const char* what, bool narrow) {
        const RECT now = PlaceOf(day);
        EXPECT_EQ(std::string(what) + (now.right - now.left < wide.right - wide.left ? " narrower" : " as wide"),
                  std::string(what) + (narrow ? " narrower" : " as wide"));
        EXPECT_EQ(PlaceOf(month).left - now.right, gap);
        const std::vector<COLORREF> shown = Shown(frame, day);
        RedrawWindow(surface, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const bool same = shown == Shown(frame, day);
        EXPECT_EQ(std::string(what) + (same ? " shows as repainted" : " shows otherwise than repainted"),
                  std::string(what) + " shows as repainted");
    };
    PutText(control, "1/11/2003");
    follows("put", true);
    PutText(control, "15/11/2003");
    follows("put", false);
    SetFocus(day);
    Pump();
    EXPECT_TRUE(GetFocus() == day);
    SendMessageW(day, EM_SETSEL, 2, 2);
    SendKey(day, VK_BACK, L'\b');
    follows("Backspace", true);
    SendKey(day, '5', L'5');
    follows("digit", false);
}

HWND SurfaceOf(IUnknown& control) {
    auto inPlace = ComPtr<IUnknown>::Share(&control).As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    HWND surface = nullptr;
    if (inPlace) inPlace->GetWindow(&surface);
    return surface;
}

void CheckBorders(DWORD holdMilliseconds) {
    HMODULE atl = LoadLibraryW(L"atl.dll");
    auto init = reinterpret_cast<AxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    auto getControl = reinterpret_cast<AxGetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    EXPECT_TRUE(init != nullptr && getControl != nullptr && init());
    if (!init || !getControl) return;

    HWND top = NewFrameWindow(L"TarvikLooksTestFrame", L"tv3d and tvFlat, with a border", 10, 10, 400, 200);
    const struct {
        long appearance;
        void (*check)(HWND surface);
        int top;
    } looks[] = {{1, CheckSunkenEdge, 20}, {0, CheckSingleLine, 90}};
    ComPtr<IUnknown> controls[2];
    HWND surfaces[2] = {};
    for (int i = 0; i < 2; ++i) {
        HWND host = CreateWindowExW(0, L"AtlAxWin", L"Tarvikon.Tarvik", WS_CHILD | WS_VISIBLE, 20, looks[i].top, 200,
                                    40, top, nullptr, GetModuleHandleW(nullptr), nullptr);
        Pump();
        EXPECT_OK(getControl(host, controls[i].Out()));
        auto dispatch = controls[i].As<IDispatch>(IID_IDispatch);
        if (!dispatch) return;
        SetLong(*dispatch.Get(), "Appearance", looks[i].appearance);
        SetLong(*dispatch.Get(), "BorderStyle", 1);
        surfaces[i] = SurfaceOf(*controls[i].Get());
        EXPECT_TRUE(surfaces[i] != nullptr);
    }
    Pump();
    for (int i = 0; i < 2; ++i) {
        if (surfaces[i] == nullptr) continue;
        RedrawWindow(surfaces[i], nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        looks[i].check(surfaces[i]);
    }
    Hold(holdMilliseconds);
    if (surfaces[0] != nullptr) CheckBoxesFollow(*controls[0].As<IDispatch>(IID_IDispatch).Get(), surfaces[0]);
    if (surfaces[1] != nullptr) CheckFontFollowed(*controls[1].As<IDispatch>(IID_IDispatch).Get(), surfaces[1]);
    for (ComPtr<IUnknown>& control : controls) control.Reset();
    DestroyWindow(top);
    Pump();
}

// ---- The About form

struct FormSeen {
    HWND window = nullptr;
    DWORD hold = 0;
};
FormSeen* seen = nullptr;

RECT PixelBox(int left, int top, int width, int height) {
    return RECT{left / kTwipsPerPixel, top / kTwipsPerPixel, (left + width) / kTwipsPerPixel,
                (top + height) / kTwipsPerPixel};
}

void CheckForm(HWND form) {
    EXPECT_TRUE(GetWindow(form, GW_OWNER) == nullptr);
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    const LONG extended = GetWindowLongW(form, GWL_EXSTYLE);
    EXPECT_EQ(Hex(style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_SYSMENU)), Hex(0));
    EXPECT_EQ(Hex(extended &
                  (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_STATICEDGE | WS_EX_APPWINDOW)),
              Hex(0));
    // Not in the task bar: a tool window.
    EXPECT_EQ(Hex(extended & WS_EX_TOOLWINDOW), Hex(WS_EX_TOOLWINDOW));

    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const Pixels shown(form);
    // The icon box shows a picture: not only its background.
    const RECT icon = PixelBox(270, 480, 480, 480);
    int drawn = 0;
    for (int y = icon.top; y < icon.bottom; ++y)
        for (int x = icon.left; x < icon.right; ++x) drawn += shown.At(x, y) != GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(drawn > 20);
    // The etched rule: its grey line shows on the panel, whatever the panel's colour.
    const int x = 2500 / kTwipsPerPixel;
    bool grey = false;
    for (int y = 1185 / kTwipsPerPixel - 2; y <= 1200 / kTwipsPerPixel + 2; ++y) grey |= shown.At(x, y) == kGrey;
    EXPECT_TRUE(grey);
}

void CALLBACK LookAtForm(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND form = FindWindowW(nullptr, L"AcercaDe");
    if (form == nullptr || !IsWindowVisible(form)) return;
    KillTimer(nullptr, timer);
    seen->window = form;
    CheckForm(form);
    Hold(seen->hold);
    // Enter presses the default button, which closes the form.
    PostMessageW(form, WM_KEYDOWN, VK_RETURN, 0);
}

// A control that no container holds shows its About form as one in a container does.
void CheckAboutForm(DWORD holdMilliseconds) {
    ComPtr<IDispatch> control = NewControl<IDispatch>(IID_IDispatch);
    if (!control) return;
    FormSeen form;
    form.hold = holdMilliseconds;
    seen = &form;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, LookAtForm);
    Dispatcher members(*control.Get());
    EXPECT_OK(members.Method(IdOf("Acerca_De")).hr);
    KillTimer(nullptr, timer);
    seen = nullptr;
    EXPECT_TRUE(form.window != nullptr);
    EXPECT_TRUE(!IsWindow(form.window));
}

}  // namespace

}  // namespace tarvik::wintest

// usage: tarvik-looks-test [--hold-borders MILLISECONDS | --hold-about MILLISECONDS]
int main(int argc, char** argv) {
    const std::string hold = argc == 3 ? argv[1] : "";
    const DWORD milliseconds = argc == 3 ? std::stoul(argv[2]) : 0;
    if (FAILED(OleInitialize(nullptr))) return 2;
    if (hold != "--hold-about") tarvik::wintest::CheckBorders(hold == "--hold-borders" ? milliseconds : 0);
    if (hold != "--hold-borders") tarvik::wintest::CheckAboutForm(hold == "--hold-about" ? milliseconds : 0);
    OleUninitialize();
    return tarvik::wintest::Verdict();
}
