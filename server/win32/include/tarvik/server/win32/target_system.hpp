#pragma once
// The Windows a module is built for, as the type-library functions name it. The
// description's library is the 32-bit one; the 64-bit server carries the same
// library, identifiers and DISPIDs included, laid out for 64-bit Windows.
#include <oleauto.h>

#include <tarvik/server/type_library.hpp>

namespace tarvik::win32 {

inline SYSKIND TargetSysKind() noexcept {
    if constexpr (sizeof(void*) == 8) return SYS_WIN64;
    return static_cast<SYSKIND>(server::TypeLibrary().sysKind);
}

}  // namespace tarvik::win32
