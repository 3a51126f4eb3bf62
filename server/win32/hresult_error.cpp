#include "hresult_error.hpp"

#include <cstdio>
#include <string>

namespace tarvik::win32 {

void RaiseFailure(HRESULT hr, std::string_view call) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    throw Error(static_cast<int32_t>(hr), std::string(call) + " failed with " + code);
}

}  // namespace tarvik::win32
