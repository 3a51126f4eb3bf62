// Calendar dates: serials, the century rule, and reading a date text by the locale.
#include <array>
#include <ctime>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::conv {
namespace {

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's civil-days
// algorithm); 64-bit so that any month or day carry of DateSerial stays exact.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) noexcept {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr int64_t FloorDiv(int64_t a, int64_t b) noexcept { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

constexpr YearMonthDay CivilFromDays(int64_t z) noexcept {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t kEpoch = DaysFromCivil(1899, 12, 30);
constexpr int64_t kMinSerial = DaysFromCivil(kMinYear, 1, 1) - kEpoch;
constexpr int64_t kMaxSerial = DaysFromCivil(kMaxYear, 12, 31) - kEpoch;

constexpr Date SerialOf(int64_t y, int64_t m, int64_t d) noexcept {
    return Date{static_cast<int32_t>(DaysFromCivil(y, m, d) - kEpoch)};
}

constexpr bool IsLeapYear(int y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) noexcept {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[static_cast<size_t>(m - 1)];
}

// A run of digits as written; the value saturates, the digit count does not.
struct DateField {
    int value = 0;
    int digits = 0;
};

struct DateFields {
    std::array<DateField, 3> field{};
    int count = 0;
};

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsDateSeparator(char c) noexcept { return c == '/' || c == '-' || c == '.'; }

std::optional<DateFields> SplitFields(std::string_view text) noexcept {
    DateFields out;
    size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    skipSpaces();
    for (;;) {
        if (i == text.size() || !IsDigit(text[i]) || out.count == 3) return std::nullopt;
        DateField f;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (f.value < 100000) f.value = f.value * 10 + (text[i] - '0');
            ++f.digits;
        }
        out.field[static_cast<size_t>(out.count++)] = f;
        skipSpaces();
        if (i == text.size()) break;
        if (!IsDateSeparator(text[i])) return std::nullopt;
        ++i;
        skipSpaces();
        // "1/1/" and "1/1/ " are how callers ask for 1 January of the current year.
        if (i == text.size()) break;
    }
    if (out.count < 2) return std::nullopt;
    return out;
}

std::optional<int> YearOf(DateField f) noexcept {
    if (f.digits <= 2) return CenturyYear(f.value);
    if (f.digits <= 4) return f.value;
    return std::nullopt;
}

std::optional<Date> RealDate(std::optional<int> year, DateField month, DateField day) noexcept {
    if (!year || *year < kMinYear || *year > kMaxYear) return std::nullopt;
    if (month.value < 1 || month.value > 12) return std::nullopt;
    if (day.value < 1 || day.value > DaysInMonth(*year, month.value)) return std::nullopt;
    return SerialOf(*year, month.value, day.value);
}

// Where year, month and day stand among three fields.
struct FieldPlaces {
    size_t year;
    size_t month;
    size_t day;
};
constexpr FieldPlaces kDayMonthYear{2, 1, 0};
constexpr FieldPlaces kMonthDayYear{2, 0, 1};
constexpr FieldPlaces kYearMonthDay{0, 1, 2};
constexpr FieldPlaces kYearDayMonth{0, 2, 1};

// The locale's order first; when that names no real date, day and month the other way
// round, then the year at the other end. A year-first locale thus still reads "1/1/98"
// with its year last, which is how callers ask for the first day of a year.
constexpr std::array<FieldPlaces, 4> kReadings[] = {
    {kDayMonthYear, kMonthDayYear, kYearMonthDay, kYearMonthDay},
    {kMonthDayYear, kDayMonthYear, kYearMonthDay, kYearMonthDay},
    {kYearMonthDay, kYearDayMonth, kDayMonthYear, kMonthDayYear},
};

static_assert(static_cast<size_t>(DateOrder::YearMonthDay) == 2, "kReadings is indexed by DateOrder");

// One or two digits, at most 31.
constexpr bool CanBeADay(DateField f) noexcept { return f.digits <= 2 && f.value <= 31; }

std::optional<Date> ReadFields(const DateFields& f, DateOrder order) noexcept {
    if (f.count == 2) {
        // Day and month of the current year, in the locale's order less its year.
        const int year = Split(Today()).year;
        const auto& [a, b, unused] = f.field;
        const bool dayFirst = order == DateOrder::DayMonthYear;
        if (auto d = dayFirst ? RealDate(year, b, a) : RealDate(year, a, b)) return d;
        return dayFirst ? RealDate(year, a, b) : RealDate(year, b, a);
    }
    // A first field that can be a day is never read as a year, whatever the locale:
    // otherwise a day the month lacks would pass as a date with a two-digit year
    // ("31/4/05" as 5 April 2031), and a year box left with "0012" ("1/1/ 0012") as
    // 12 January 2001. So a year-first locale reads such a field as a day, and "1/1/5",
    // which callers build to mean the first day of year 5, stays 1 January 2005; its own
    // dates, written with the whole year first ("1998/4/15"), are read year-first.
    const bool firstIsDay = CanBeADay(f.field[0]);
    const DateOrder readAs = order == DateOrder::YearMonthDay && firstIsDay ? DateOrder::DayMonthYear : order;
    for (const FieldPlaces& p : kReadings[static_cast<size_t>(readAs)]) {
        if (p.year == 0 && firstIsDay) continue;
        if (auto d = RealDate(YearOf(f.field[p.year]), f.field[p.month], f.field[p.day])) return d;
    }
    return std::nullopt;
}

}  // namespace

Settings& CurrentSettings() noexcept {
    static Settings settings;
    return settings;
}

Date Today() {
    if (const auto& fixed = CurrentSettings().fixedToday) return *fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return SerialOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

Date DateSerial(int year, int month, int day) {
    const int64_t months = static_cast<int64_t>(month) - 1;
    const int64_t carry = FloorDiv(months, 12);
    const int64_t y = CenturyYear(year) + carry;
    const int64_t m = months - carry * 12 + 1;
    const int64_t serial = DaysFromCivil(y, m, 1) - kEpoch + (static_cast<int64_t>(day) - 1);
    if (serial < kMinSerial || serial > kMaxSerial) Raise(kInvalidProcedureCall);
    return Date{static_cast<int32_t>(serial)};
}

YearMonthDay Split(Date d) noexcept { return CivilFromDays(d.serial + kEpoch); }

int16_t DayOf(Date d) noexcept { return static_cast<int16_t>(Split(d).day); }

int CenturyYear(int twoDigitYear) noexcept {
    if (twoDigitYear < 0 || twoDigitYear > 99) return twoDigitYear;
    const int first = CurrentSettings().centuryWindowEnd - 99;
    return first + ((twoDigitYear - first) % 100 + 100) % 100;
}

std::optional<Date> ParseDate(std::string_view text) {
    const auto fields = SplitFields(text);
    if (!fields) return std::nullopt;
    return ReadFields(*fields, CurrentSettings().order);
}

}  // namespace tarvik::conv
