#include "sent_input.hpp"

namespace tarvik::winbench {

void SendKeystroke(WORD virtualKey) {
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    // The input reaches the queue through the system: wait for it rather than find the queue empty first.
    bool up = false;
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            up = up || (msg.message == WM_KEYUP && msg.wParam == virtualKey);
        } else if (up) {
            return;
        } else if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT) == WAIT_TIMEOUT) {
            return;  // the key never came: the text checked after the batches says so
        }
    }
}

}  // namespace tarvik::winbench
