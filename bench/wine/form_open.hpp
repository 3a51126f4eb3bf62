#pragma once
// Opening a form: a new top-level window with `count` controls, each made through
// the server's class object and placed in place (client, in-place and control
// site, InitNew, in-place activation), the window shown and its queue run until
// it is idle; against the same window with, per control, the bare windows a
// control consists of (a surface, a frame in it and three EDITs in the frame, of
// the control's classes' styles, places and font), shown and run the same way.
#include <windows.h>

#include <vector>

namespace tarvik::winbench {

struct FormOpenTimes {
    std::vector<double> controls;  // microseconds, one a form
    std::vector<double> bare;
};

// `forms` forms of each kind, alternating, after one untimed of each. `sample` is a
// placed control's surface, whose windows the bare forms copy. Closing a form is not timed.
FormOpenTimes TimeFormOpening(HMODULE server, HWND sample, int count, int forms);

}  // namespace tarvik::winbench
