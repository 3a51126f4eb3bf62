#pragma once
// A failed system call as the platform's one error type.
#include <windows.h>

#include <string_view>

#include <tarvik/platform/error.hpp>

namespace tarvik::com {

// The error carries the HRESULT as its number and names the call that failed.
[[noreturn]] void RaiseFailure(HRESULT hr, std::string_view call);

inline void Check(HRESULT hr, std::string_view call) {
    if (FAILED(hr)) RaiseFailure(hr, call);
}

}  // namespace tarvik::com
