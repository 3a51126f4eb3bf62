#include "window_view.hpp"

#include <cmath>
#include <map>
#include <string>

#include <tarvik/com/wide_text.hpp>

namespace tarvik::host::win32 {

namespace {

// A window's place in its parent's client area, in twips.
script::ElementView Placed(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    const float x = TwipsPerPixel(LOGPIXELSX), y = TwipsPerPixel(LOGPIXELSY);
    script::ElementView v;
    v.left = static_cast<float>(r.left) * x;
    v.top = static_cast<float>(r.top) * y;
    v.width = static_cast<float>(r.right - r.left) * x;
    v.height = static_cast<float>(r.bottom - r.top) * y;
    return v;
}

BOOL CALLBACK CollectBox(HWND window, LPARAM into) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    const int id = GetDlgCtrlID(window);
    if (lstrcmpiW(name, L"Edit") == 0 && id >= 1 && id <= 3)
        reinterpret_cast<ControlWindows*>(into)->boxes[id - 1] = window;
    return TRUE;
}

script::ElementView BoxView(HWND box) {
    script::ElementView v = Placed(box);
    const int length = GetWindowTextLengthW(box);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(box, text.data(), length + 1)));
    v.text = tarvik::com::Narrowed(text);
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    v.selStart = static_cast<int32_t>(start);
    v.selLength = static_cast<int32_t>(end - start);
    v.locked = (GetWindowLongW(box, GWL_STYLE) & ES_READONLY) != 0;
    return v;
}

// The frame's colour is the one most of its inner corners are painted in (a label
// may cover one); its border is the line the window has round it (WS_BORDER).
void PaintedFrame(HWND frame, script::ElementView& v) {
    RECT client{};
    GetClientRect(frame, &client);
    const int w = client.right, h = client.bottom;
    if (w < 6 || h < 6) return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(frame, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    std::map<COLORREF, int> votes;
    for (const POINT p : {POINT{3, 3}, POINT{w - 4, 3}, POINT{3, h - 4}, POINT{w - 4, h - 4}})
        ++votes[GetPixel(dc, p.x, p.y)];
    COLORREF back = 0;
    int most = 0;
    for (const auto& [colour, count] : votes) {
        if (count > most) {
            back = colour;
            most = count;
        }
    }
    v.backColor = static_cast<platform::Colour>(back);
    v.borderStyle = (GetWindowLongW(frame, GWL_STYLE) & WS_BORDER) != 0 ? 1 : 0;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

}  // namespace

float TwipsPerPixel(int axis) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, axis) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return 1440.0f / static_cast<float>(dpi > 0 ? dpi : 96);
}

// 1440 twips are 2540 HIMETRIC.
SIZE PixelsOf(SIZEL extent) {
    const auto pixels = [](LONG himetric, int axis) {
        return static_cast<LONG>(std::lround(static_cast<double>(himetric) * 1440.0 / 2540.0 / TwipsPerPixel(axis)));
    };
    return SIZE{pixels(extent.cx, LOGPIXELSX), pixels(extent.cy, LOGPIXELSY)};
}

ControlWindows FindWindows(HWND surface) {
    ControlWindows windows;
    windows.surface = surface;
    EnumChildWindows(surface, CollectBox, reinterpret_cast<LPARAM>(&windows));
    if (windows.boxes[0]) windows.frame = GetParent(windows.boxes[0]);
    return windows;
}

script::ControlView ViewOf(const ControlWindows& windows) {
    script::ControlView view;
    if (!windows.surface || !windows.frame) return view;
    RECT outer{}, client{};
    GetWindowRect(windows.surface, &outer);
    GetClientRect(windows.surface, &client);
    const float x = TwipsPerPixel(LOGPIXELSX), y = TwipsPerPixel(LOGPIXELSY);
    view.width = static_cast<float>(outer.right - outer.left) * x;
    view.height = static_cast<float>(outer.bottom - outer.top) * y;
    view.scaleWidth = static_cast<float>(client.right) * x;
    // A border is the window's own: a line (WS_BORDER) or a sunken edge (WS_EX_CLIENTEDGE).
    const bool bordered = (GetWindowLongW(windows.surface, GWL_STYLE) & WS_BORDER) != 0 ||
                          (GetWindowLongW(windows.surface, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    view.borderStyle = bordered ? 1 : 0;
    view.enabled = IsWindowEnabled(windows.surface) != FALSE;
    view.picture1 = Placed(windows.frame);
    PaintedFrame(windows.frame, view.picture1);
    view.text1 = BoxView(windows.boxes[0]);
    view.text2 = BoxView(windows.boxes[1]);
    view.text3 = BoxView(windows.boxes[2]);
    HWND focus = GetFocus();
    script::ControlFocus at{focus == windows.surface, std::nullopt};
    for (const script::Box box : {script::Box::Text1, script::Box::Text2, script::Box::Text3}) {
        if (focus == windows.boxes[static_cast<int>(box)]) at = {true, box};
    }
    view.focus = script::FocusName(at);
    return view;
}

}  // namespace tarvik::host::win32
