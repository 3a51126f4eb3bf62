#pragma once
// One keystroke through the system's input: SendInput of the key going down and
// up, then the thread's queue run, translating the key into its character as a
// container's loop does, until the key-up has been dispatched and nothing is left.
// The keys reach the focused window of the foreground window.
#include <windows.h>

namespace tarvik::winbench {

void SendKeystroke(WORD virtualKey);

}  // namespace tarvik::winbench
