#include <tarvik/platform/win32/user_locale.hpp>

#include <iterator>
#include <optional>
#include <string>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/win32/wide_text.hpp>

namespace tarvik::win32 {
namespace {

std::optional<std::wstring> LocaleInfo(LCTYPE type) {
    wchar_t text[80];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, static_cast<int>(std::size(text)));
    if (length <= 0) return std::nullopt;
    return std::wstring(text, static_cast<size_t>(length - 1));
}

std::optional<conv::DateOrder> UserDateOrder() {
    if (const auto pattern = LocaleInfo(LOCALE_SSHORTDATE)) {
        if (const auto order = conv::DateOrderOfPattern(Narrowed(*pattern))) return order;
    }
    if (const auto idate = LocaleInfo(LOCALE_IDATE)) {
        if (*idate == L"0") return conv::DateOrder::MonthDayYear;
        if (*idate == L"1") return conv::DateOrder::DayMonthYear;
        if (*idate == L"2") return conv::DateOrder::YearMonthDay;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::wstring> UserShortDatePattern() { return LocaleInfo(LOCALE_SSHORTDATE); }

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
