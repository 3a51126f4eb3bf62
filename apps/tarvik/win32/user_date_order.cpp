#include "apps/tarvik/win32/user_date_order.hpp"

#include <windows.h>

#include <tarvik/platform/win32/user_locale.hpp>
#include <tarvik/platform/win32/wide_text.hpp>

namespace tarvik::host::win32 {
namespace {

const wchar_t* PatternOf(conv::DateOrder order) {
    switch (order) {
    case conv::DateOrder::MonthDayYear: return L"M/d/yyyy";
    case conv::DateOrder::YearMonthDay: return L"yyyy/M/d";
    case conv::DateOrder::DayMonthYear: break;
    }
    return L"d/M/yyyy";
}

bool WritePattern(const wchar_t* pattern) {
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern)) return false;
    // Every top-level window hears it, the controls' own among them, as after a change in the regional settings.
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    return true;
}

}  // namespace

UserDateOrder::UserDateOrder() = default;

UserDateOrder::~UserDateOrder() {
    if (own_) WritePattern(own_->c_str());
}

bool UserDateOrder::Set(conv::DateOrder order) {
    const std::optional<std::wstring> current = tarvik::win32::UserShortDatePattern();
    if (current && conv::DateOrderOfPattern(tarvik::win32::Narrowed(*current)) == order) return true;
    const std::optional<std::wstring> own = own_ ? own_ : current;
    if (!WritePattern(PatternOf(order))) return false;
    own_ = own;
    return true;
}

}  // namespace tarvik::host::win32
