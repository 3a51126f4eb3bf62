#pragma once
// One keystroke as a keyboard gives it: WM_KEYDOWN, WM_CHAR and WM_KEYUP posted
// to the window with the focus, then the thread's queue run until it is empty.
// The loop translates nothing, since the character is posted with the key. The
// caller names the focused window: asking the system for it would add a request
// to the Wine server that a keyboard does not make.
#include <windows.h>

namespace tarvik::winbench {

// Dispatches every message of the thread (posted ones, then paints) until none is left.
void PumpUntilEmpty();
void PostKeystroke(HWND focus, WORD virtualKey, wchar_t character);

}  // namespace tarvik::winbench
