#pragma once
// The user's date order as Windows states it, which the conversions read dates
// by. The server reads it for every control it makes, and again whenever the
// regional settings change: Windows announces that with a WM_SETTINGCHANGE
// "intl" broadcast, which reaches the hidden top-level window each windowed
// control keeps (a child window gets no broadcast).
#include <windows.h>

#include <optional>
#include <string>

namespace tarvik::win32 {

// The user default locale's short-date pattern ("M/d/yyyy"); nullopt when Windows states none.
std::optional<std::wstring> UserShortDatePattern();

// The short-date pattern of the user default locale into the conversions'
// settings (its LOCALE_IDATE when the pattern names no order); the order stays
// as it was when Windows states neither.
void ReadUserDateOrder() noexcept;

// A WM_SETTINGCHANGE that announces a change of the regional settings.
bool IsLocaleChange(UINT message, LPARAM l) noexcept;

}  // namespace tarvik::win32
