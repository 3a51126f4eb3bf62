// tarvik-atl-test: Wine's own ATL container (atl.dll's AtlAxWin window class)
// creates the registered control, activates it in place in its window, resizes
// it and closes it.
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>

#include <cstdio>
#include <string>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include "check.hpp"
#include "container_support.hpp"

namespace tarvik::wintest {

namespace {

using AxWinInit = BOOL(WINAPI*)();
using AxGetControl = HRESULT(WINAPI*)(HWND, IUnknown**);

// The room a box gives its text: its formatting rectangle, after any margins.
int TextRoom(HWND box) {
    RECT format{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    return format.right - format.left;
}

int TextExtent(HWND box) {
    wchar_t text[16] = {};
    const int length = GetWindowTextW(box, text, 16);
    HDC dc = GetDC(box);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, length, &extent);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    return extent.cx;
}

SIZE WindowSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void Run(DWORD holdMilliseconds) {
    HMODULE atl = LoadLibraryW(L"atl.dll");
    EXPECT_TRUE(atl != nullptr);
    if (!atl) return;
    auto init = reinterpret_cast<AxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    auto getControl = reinterpret_cast<AxGetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    EXPECT_TRUE(init != nullptr && getControl != nullptr);
    if (!init || !getControl) return;
    EXPECT_TRUE(init());

    HWND top = NewFrameWindow(L"TarvikAtlTestFrame", L"Tarvik in Wine's ATL container", 10, 10, 400, 200);
    HWND host = CreateWindowExW(0, L"AtlAxWin", L"Tarvikon.Tarvik", WS_CHILD | WS_VISIBLE, 10, 10, 200, 60, top,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(host != nullptr);
    if (!host) return;
    Pump();

    com::ComPtr<IUnknown> control;
    EXPECT_OK(getControl(host, control.Out()));
    if (!control) return;

    // In place: the control's window sits in the container's, with its three boxes.
    auto inPlace = control.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    EXPECT_TRUE(static_cast<bool>(inPlace));
    HWND surface = nullptr;
    if (inPlace) EXPECT_OK(inPlace->GetWindow(&surface));
    EXPECT_TRUE(surface != nullptr && GetParent(surface) == host);
    EXPECT_TRUE(IsWindowVisible(surface));
    EXPECT_EQ(Edits(surface).size(), 3u);
    // Each box shows the whole of its text (the year once lost its last digit).
    for (HWND box : Edits(surface)) EXPECT_TRUE(TextRoom(box) >= TextExtent(box));

    // The container resizes its window; the control follows.
    SetWindowPos(host, nullptr, 0, 0, 260, 80, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    const SIZE size = WindowSize(surface);
    EXPECT_EQ(size.cx, 260);
    EXPECT_EQ(size.cy, 80);

    // Held on screen for a picture of it, when asked.
    const DWORD until = GetTickCount() + holdMilliseconds;
    while (GetTickCount() < until) {
        Pump();
        Sleep(20);
    }

    // Programmed through the container's control pointer while it is shown.
    auto dispatch = control.As<IDispatch>(IID_IDispatch);
    EXPECT_TRUE(static_cast<bool>(dispatch));
    if (dispatch) {
        DISPID text = 0;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        com::OwnedVariant value;
        EXPECT_OK(dispatch->Invoke(text, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.Get(),
                                   nullptr, nullptr));
        EXPECT_EQ(V_VT(value.Get()), VT_BSTR);
    }

    // The container closes: its window goes, the control leaves it, and goes with the last reference.
    inPlace.Reset();
    dispatch.Reset();
    DestroyWindow(host);
    Pump();
    EXPECT_TRUE(GetParent(surface) != host);
    control.Reset();
    Pump();
    EXPECT_TRUE(!IsWindow(surface));
    DestroyWindow(top);
}

}  // namespace

}  // namespace tarvik::wintest

// usage: tarvik-atl-test [--hold MILLISECONDS]
int main(int argc, char** argv) {
    const DWORD hold = argc == 3 && std::string(argv[1]) == "--hold" ? std::stoul(argv[2]) : 0;
    if (FAILED(OleInitialize(nullptr))) return 2;
    tarvik::wintest::Run(hold);
    OleUninitialize();
    return tarvik::wintest::Verdict();
}
