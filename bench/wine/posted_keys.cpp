#include "posted_keys.hpp"

namespace tarvik::winbench {

namespace {

LPARAM KeyData(WORD virtualKey, bool up) {
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (up) data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

}  // namespace

void PumpUntilEmpty() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

void PostKeystroke(HWND focus, WORD virtualKey, wchar_t character) {
    PostMessageW(focus, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
    PostMessageW(focus, WM_CHAR, static_cast<WPARAM>(character), KeyData(virtualKey, false));
    PostMessageW(focus, WM_KEYUP, virtualKey, KeyData(virtualKey, true));
    PumpUntilEmpty();
}

}  // namespace tarvik::winbench
