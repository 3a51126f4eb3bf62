#pragma once
// What DllRegisterServer, DllUnregisterServer and DllInstall do: the class's registry keys
// from the description, and the type library through the system.
#include <windows.h>

namespace tarvik::win32 {

// Machine-wide (HKEY_CLASSES_ROOT, as an administrator registers) or for the current user
// only (HKEY_CURRENT_USER\Software\Classes, which needs no rights beyond the user's own).
enum class RegistrationScope { Machine, User };

// Writes every key and registers the type library; on a failure removes what it wrote.
HRESULT RegisterServer(RegistrationScope scope = RegistrationScope::Machine) noexcept;
// Removes the keys and the type library's registration; keys already gone are no failure.
HRESULT UnregisterServer(RegistrationScope scope = RegistrationScope::Machine) noexcept;

}  // namespace tarvik::win32
