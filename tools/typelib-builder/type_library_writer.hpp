#pragma once
// Writes the type library Tarvikon through the system's type-library creation
// interfaces, from the one description in <tarvik/server/type_library.hpp>.
#include <string>

namespace tarvik::typelib {

// Builds the whole library and saves it to `file`. Fails with a tarvik::Error naming the call.
void WriteTypeLibrary(const std::wstring& file);

}  // namespace tarvik::typelib
