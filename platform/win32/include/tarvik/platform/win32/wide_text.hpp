#pragma once
// Texts between the control (UTF-8) and Windows (UTF-16), for every Windows piece.
#include <string>
#include <string_view>

namespace tarvik::win32 {

std::wstring Widened(std::string_view utf8);
std::string Narrowed(std::wstring_view utf16);

}  // namespace tarvik::win32
