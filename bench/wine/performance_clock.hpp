#pragma once
// The benchmark's clock: the performance counter, and its ticks in microseconds.
#include <windows.h>

#include <cstdint>

namespace tarvik::winbench {

inline int64_t Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

inline double Microseconds(int64_t ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) * 1e6 / static_cast<double>(frequency.QuadPart);
}

}  // namespace tarvik::winbench
