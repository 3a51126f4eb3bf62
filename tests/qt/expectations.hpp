#pragma once
// The checks of the test programs that are no GoogleTest suite (a uic form, the plugin's
// load): each one missed is printed and counted, and the program's status says whether
// any was.
#include <cstdio>

namespace tarvik::qt::expectations {

inline int missed = 0;

inline void Expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "missed: %s\n", what);
    ++missed;
}

inline int Status() { return missed == 0 ? 0 : 1; }

}  // namespace tarvik::qt::expectations
