#pragma once
// The class object of Tarvik. One for the process; it is not counted, as the
// class-object contract lets a server unload while only its class object is held
// without a lock.
#include <windows.h>
#include <unknwn.h>

namespace tarvik::win32 {

IClassFactory& TarvikClassFactory() noexcept;

}  // namespace tarvik::win32
