#include "server/win32/test_clock.hpp"

#include <windows.h>

#include <charconv>
#include <optional>
#include <string>

#include "platform/conversions.hpp"

namespace tarvik::win32 {

namespace {

std::optional<std::string> Variable(const wchar_t* name) {
    wchar_t value[32] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 32);
    if (length == 0 || length >= 32) return std::nullopt;
    std::string narrow;
    for (DWORD i = 0; i < length; ++i) narrow.push_back(value[i] < 128 ? static_cast<char>(value[i]) : '?');
    return narrow;
}

std::optional<Date> IsoDate(const std::string& text) {
    int parts[3] = {};
    const char* at = text.data();
    const char* const end = at + text.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        if (error != std::errc{}) return std::nullopt;
        at = next;
        if (i < 2) {
            if (at == end || *at != '-') return std::nullopt;
            ++at;
        }
    }
    if (at != end) return std::nullopt;
    return conv::DateSerial(parts[0], parts[1], parts[2]);
}

}  // namespace

void ApplyTestClock() {
    const auto text = Variable(L"TARVIK_TODAY");
    conv::CurrentSettings().fixedToday = text ? IsoDate(*text) : std::nullopt;
}

}  // namespace tarvik::win32
