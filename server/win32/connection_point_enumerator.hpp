#pragma once
// The enumerator of an object's connection points, over a list fixed when it is made.
#include <windows.h>
#include <ocidl.h>

#include <vector>

#include <tarvik/com/com_ptr.hpp>

namespace tarvik::win32 {

com::ComPtr<IEnumConnectionPoints> NewConnectionPointEnumerator(std::vector<com::ComPtr<IConnectionPoint>> points);

}  // namespace tarvik::win32
