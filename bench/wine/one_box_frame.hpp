#pragma once
// A design the control does not have, measured on bare windows: a frame holding one
// EDIT (the day box's font, styles and size, with a device context of its own) and
// drawing the rest of the date beside it itself. A width change resizes the EDIT,
// its left kept, and repaints the frame right of it: what typing would cost if the
// box typed into were the only window in the control's frame.
#include <windows.h>

namespace tarvik::winbench {

class OneBoxFrame {
public:
    // Placed in `parent` at `place`, its box made like `like`; throws std::runtime_error when it cannot be.
    OneBoxFrame(HWND parent, const RECT& place, HWND like);
    ~OneBoxFrame();
    OneBoxFrame(const OneBoxFrame&) = delete;
    OneBoxFrame& operator=(const OneBoxFrame&) = delete;

    HWND Box() const noexcept { return box_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
    void Fit();
    void Paint();

    HWND frame_ = nullptr;
    HWND box_ = nullptr;
    HFONT font_ = nullptr;
    HDC measure_ = nullptr;
    int boxWidth_ = 0;
};

}  // namespace tarvik::winbench
