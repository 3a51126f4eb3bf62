#pragma once
// The description's identifiers as the system's GUID structure.
#include <windows.h>

#include <tarvik/server/guids.hpp>

namespace tarvik::win32 {

inline GUID ToGuid(const server::Guid& g) noexcept {
    GUID out{g.data1, g.data2, g.data3, {}};
    for (int i = 0; i < 8; ++i) out.Data4[i] = g.data4[i];
    return out;
}

}  // namespace tarvik::win32
