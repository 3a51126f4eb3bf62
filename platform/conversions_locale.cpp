// The locale's date order, from the short-date pattern a system states.
#include <tarvik/platform/conversions.hpp>

namespace tarvik::conv {

std::optional<DateOrder> DateOrderOfPattern(std::string_view pattern) noexcept {
    char first = 0;
    bool day = false, month = false;
    bool quoted = false;
    for (const char c : pattern) {
        if (c == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        // Only 'M' is the month: a pattern's 'm' is minutes.
        const bool field = c == 'd' || c == 'M' || c == 'y';
        if (!field) continue;
        if (first == 0) first = c;
        day |= c == 'd';
        month |= c == 'M';
    }
    if (!day || !month) return std::nullopt;
    if (first == 'y') return DateOrder::YearMonthDay;
    return first == 'M' ? DateOrder::MonthDayYear : DateOrder::DayMonthYear;
}

}  // namespace tarvik::conv
