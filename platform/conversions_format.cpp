// Writing numbers by a zero pattern and dates by a day/month/year pattern.
#include <array>
#include <charconv>

#include <tarvik/platform/conversions.hpp>

namespace tarvik::conv {
namespace {

void AppendNumber(std::string& out, int64_t value) {
    std::array<char, 24> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), end);
}

void AppendTwoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

constexpr char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// d, m: without a leading zero; dd, mm (or longer runs): two digits; y, yy: the last two
// digits of the year; yyy, yyyy (or longer): the whole year. Every other character is literal.
void AppendField(std::string& out, char letter, size_t run, const YearMonthDay& ymd) {
    if (letter == 'y') {
        if (run <= 2) AppendTwoDigits(out, (ymd.year % 100 + 100) % 100);
        else AppendNumber(out, ymd.year);
        return;
    }
    const int value = letter == 'd' ? ymd.day : ymd.month;
    if (run == 1) AppendNumber(out, value);
    else AppendTwoDigits(out, value);
}

}  // namespace

std::string FormatNumber(int64_t value, std::string_view zeros) {
    std::string out;
    if (value < 0) out.push_back('-');
    std::array<char, 24> buf{};
    // The magnitude as unsigned, so that the most negative value has one too.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude);
    const size_t digits = static_cast<size_t>(end - buf.data());
    if (zeros.size() > digits) out.append(zeros.size() - digits, '0');
    out.append(buf.data(), end);
    return out;
}

std::string FormatDate(Date date, std::string_view pattern) {
    const YearMonthDay ymd = Split(date);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char letter = Lower(pattern[i]);
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            out.push_back(pattern[i++]);
            continue;
        }
        const size_t start = i;
        while (i < pattern.size() && Lower(pattern[i]) == letter) ++i;
        AppendField(out, letter, i - start, ymd);
    }
    return out;
}

std::string DateText(Date date) {
    switch (CurrentSettings().order) {
    case DateOrder::MonthDayYear: return FormatDate(date, "m/d/yyyy");
    case DateOrder::YearMonthDay: return FormatDate(date, "yyyy/m/d");
    case DateOrder::DayMonthYear: break;
    }
    return FormatDate(date, "d/m/yyyy");
}

}  // namespace tarvik::conv
