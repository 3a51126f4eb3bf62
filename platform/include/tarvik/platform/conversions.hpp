#pragma once
// Date and number conversions: pure functions over texts, numbers and dates.
// The rules we chose are written down in docs/conversions.md.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <tarvik/platform/font.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::conv {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// The user's regional settings and clock, the same for every caller in the
// process. Hosts and tests may change them; nothing else does.
struct Settings {
    DateOrder order = DateOrder::DayMonthYear;
    int centuryWindowEnd = 2029;     // one- and two-digit years land in (end-99)..end
    std::optional<Date> fixedToday;  // when set, Today() gives it
};
Settings& CurrentSettings() noexcept;

// The date order of a short-date pattern as a system states it ("M/d/yyyy",
// "dd.MM.yyyy", "yyyy-MM-dd"): the order in which its day, month and year
// fields first appear, text in single quotes skipped. A year first is
// year-month-day; nullopt when the pattern names no day or no month.
std::optional<DateOrder> DateOrderOfPattern(std::string_view pattern) noexcept;

inline constexpr int kMinYear = 100;
inline constexpr int kMaxYear = 9999;

// ---- Dates
Date Today();
// The date of a year, month and day; a one- or two-digit year takes its century
// first, then the month carries into the year and the day into the month.
// A result outside 1 January 100 .. 31 December 9999 fails with error 5.
Date DateSerial(int year, int month, int day);
struct YearMonthDay {
    int year;
    int month;
    int day;
};
YearMonthDay Split(Date d) noexcept;
int16_t DayOf(Date d) noexcept;
int CenturyYear(int twoDigitYear) noexcept;  // 0..99 -> by the window

// A date text read by the locale; nullopt when it names no real date.
std::optional<Date> ParseDate(std::string_view text);
// The date test: a date value, or a text that reads as a real date.
bool IsDate(const Variant& v);
// Text to date; error 13 when the value is not a date.
Date CDate(const Variant& v);

// ---- Numbers
// The whole text as a number (spaces around it allowed); error 13 otherwise.
double StrictDouble(std::string_view text);
// The same reading without an exception: nullopt for a text that is no number or beyond a double.
std::optional<double> TryStrictDouble(std::string_view text) noexcept;
// The strict value narrowed to 16 bits: error 13, or 6 out of range.
int16_t StrictI2(std::string_view text);
// The number at the start of the text, spaces, tabs and line feeds skipped; 0 when none.
double LenientValue(std::string_view text);

// To the nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value) noexcept;
// Round to nearest, a half to the even neighbour, then the range check (error 6).
int16_t CInt(double value);
int32_t CLng(double value);
int16_t NarrowI2(int32_t value);  // error 6 beyond 16 bits

// Plain decimal digits, a minus sign for a negative value, no leading space.
std::string NumberText(int64_t value);
std::string NumberText(int32_t value);  // so that 16- and 32-bit arguments pick one overload
std::string NumberText(double value);
std::string NumberText(float value);  // the shortest text that reads back as the same single

// ---- Format
// A date (or a text that reads as one) by a day/month/year pattern: d dd m mm yy yyyy.
// A number by "0"/"00". A text that reads neither as a date nor as a number comes back unchanged.
std::string Format(const Variant& value, std::string_view pattern);
std::string FormatNumber(int64_t value, std::string_view zeros);  // "0" or "00"
std::string FormatDate(Date date, std::string_view pattern);
// The date as the locale writes it (d/m/yyyy in its order), as a date becomes text.
std::string DateText(Date date);

// ---- Variant conversions (as the framework converts a value to a declared type)
int16_t ToI2(const Variant& v);  // 13 for non-numeric texts and objects, 6 out of range
int32_t ToI4(const Variant& v);
double ToDouble(const Variant& v);
float ToSingle(const Variant& v);
int16_t ToBoolean(const Variant& v);   // -1 or 0; texts "True"/"False" or numbers
std::string ToText(const Variant& v);  // numbers as NumberText, dates as DateText, Booleans "True"/"False"
FontRef ToFont(const Variant& v);      // 13 unless the value holds a font object

// Case-insensitive comparison of member and key names (ASCII letters fold; other bytes as they are,
// plus the one non-ASCII letter pair that our names use, ñ/Ñ).
bool NamesEqual(std::string_view a, std::string_view b) noexcept;

}  // namespace tarvik::conv
