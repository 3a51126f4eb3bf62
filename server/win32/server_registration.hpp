#pragma once
// What DllRegisterServer and DllUnregisterServer do: the class's registry keys
// from the description, and the type library through the system.
#include <windows.h>

namespace tarvik::win32 {

// Writes every key and registers the type library; on a failure removes what it wrote.
HRESULT RegisterServer() noexcept;
// Removes the keys and the type library's registration; keys already gone are no failure.
HRESULT UnregisterServer() noexcept;

}  // namespace tarvik::win32
