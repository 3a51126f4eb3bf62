#pragma once
// Texts between the control (UTF-8) and Windows (UTF-16), for every Windows piece.
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace tarvik::com {

std::wstring Widened(std::string_view utf8);
std::string Narrowed(std::wstring_view utf16);
std::string Narrowed(BSTR text);  // a null BSTR is the empty text

}  // namespace tarvik::com
