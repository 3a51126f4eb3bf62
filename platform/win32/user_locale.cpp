#include "platform/win32/user_locale.hpp"

#include <iterator>
#include <optional>
#include <string>

#include <tarvik/platform/conversions.hpp>

namespace tarvik::win32 {
namespace {

std::optional<std::string> LocaleInfo(LCTYPE type) {
    wchar_t text[80];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, static_cast<int>(std::size(text)));
    if (length <= 0) return std::nullopt;
    // The pattern's letters and quotes are ASCII; anything else only has to stay a non-letter.
    std::string narrow;
    for (int i = 0; i + 1 < length; ++i) narrow.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    return narrow;
}

std::optional<conv::DateOrder> UserDateOrder() {
    if (const auto pattern = LocaleInfo(LOCALE_SSHORTDATE)) {
        if (const auto order = conv::DateOrderOfPattern(*pattern)) return order;
    }
    if (const auto idate = LocaleInfo(LOCALE_IDATE)) {
        if (*idate == "0") return conv::DateOrder::MonthDayYear;
        if (*idate == "1") return conv::DateOrder::DayMonthYear;
        if (*idate == "2") return conv::DateOrder::YearMonthDay;
    }
    return std::nullopt;
}

}  // namespace

void ReadUserDateOrder() noexcept {
    try {
        if (const auto order = UserDateOrder()) conv::CurrentSettings().order = *order;
    } catch (...) {
        // Out of memory for a short text: the order read last stays.
    }
}

bool IsLocaleChange(UINT message, LPARAM l) noexcept {
    if (message != WM_SETTINGCHANGE || l == 0) return false;
    return lstrcmpiW(reinterpret_cast<const wchar_t*>(l), L"intl") == 0;
}

}  // namespace tarvik::win32
