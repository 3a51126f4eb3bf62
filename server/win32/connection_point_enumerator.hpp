#pragma once
// The enumerator of an object's connection points, over a list fixed when it is made.
#include <windows.h>
#include <ocidl.h>

#include <vector>

#include "com_ptr.hpp"

namespace tarvik::win32 {

ComPtr<IEnumConnectionPoints> NewConnectionPointEnumerator(std::vector<ComPtr<IConnectionPoint>> points);

}  // namespace tarvik::win32
