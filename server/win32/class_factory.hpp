#pragma once
// The class object of Tarvik. One for the process; its references count among
// the server's, so that a client holding it keeps the server loaded.
#include <windows.h>
#include <unknwn.h>

namespace tarvik::win32 {

IClassFactory& TarvikClassFactory() noexcept;

}  // namespace tarvik::win32
