// The date and number conversions, case by case against their reference values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik {
namespace {

using conv::DateOrder;

// Every case runs under fixed settings: day-month-year, the window ending at 2029,
// today 15 April 1998. Whatever a test changes is put back afterwards.
class Conversions : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = conv::CurrentSettings();
        conv::CurrentSettings() = conv::Settings{};
        conv::CurrentSettings().fixedToday = conv::DateSerial(1998, 4, 15);
    }
    void TearDown() override { conv::CurrentSettings() = saved_; }

    static void UseOrder(DateOrder order) { conv::CurrentSettings().order = order; }

private:
    conv::Settings saved_;
};

template <class F>
int ErrorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

// Expects f() to give `expected`, or to fail with `error` when that is not 0.
template <class T, class F>
void ExpectOutcome(F&& f, const T& expected, int error) {
    if (error != 0) {
        EXPECT_EQ(ErrorOf(f), error);
        return;
    }
    try {
        EXPECT_EQ(f(), expected);
    } catch (const Error& e) {
        ADD_FAILURE() << "unexpected error " << e.Number() << " " << e.Description();
    }
}

std::string Iso(Date d) {
    const auto [y, m, day] = conv::Split(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, day);
    return buf;
}

std::string IsoOrNone(std::optional<Date> d) { return d ? Iso(*d) : "none"; }

const char* OrderName(DateOrder order) {
    switch (order) {
    case DateOrder::DayMonthYear: return "dmy";
    case DateOrder::MonthDayYear: return "mdy";
    case DateOrder::YearMonthDay: return "ymd";
    }
    return "?";
}

// ---- Rounding and narrowing

TEST_F(Conversions, RealToI2RoundsHalfToEvenThenChecksRange) {
    const struct {
        double in;
        int16_t out;
        int error;
    } cases[] = {
        {0.5, 0, 0},           {1.5, 2, 0},          {2.5, 2, 0},         {3.5, 4, 0},           {-0.5, 0, 0},
        {-1.5, -2, 0},         {-2.5, -2, 0},        {0.4, 0, 0},         {0.6, 1, 0},           {-0.6, -1, 0},
        {10.51, 11, 0},        {32767.49, 32767, 0}, {32767.5, 0, 6},     {32768, 0, 6},         {-32769, 0, 6},
        {-32768.5, -32768, 0}, {-32768.51, 0, 6},    {32766.5, 32766, 0}, {-32767.5, -32768, 0}, {1e300, 0, 6},
        {std::nan(""), 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ExpectOutcome([&] { return conv::CInt(c.in); }, c.out, c.error);
    }
}

TEST_F(Conversions, RealToI4RoundsHalfToEvenThenChecksRange) {
    const struct {
        double in;
        int32_t out;
        int error;
    } cases[] = {
        {2.5, 2, 0},
        {-3.5, -4, 0},
        {2147483646.5, 2147483646, 0},
        {2147483647.5, 0, 6},
        {-2147483648.5, std::numeric_limits<int32_t>::min(), 0},
        {-2147483649.0, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ExpectOutcome([&] { return conv::CLng(c.in); }, c.out, c.error);
    }
}

TEST_F(Conversions, NarrowI2ChecksTheSixteenBitRange) {
    const struct {
        int32_t in;
        int error;
    } cases[] = {{32767, 0}, {-32768, 0}, {32768, 6}, {-32769, 6}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ExpectOutcome([&] { return int32_t{conv::NarrowI2(c.in)}; }, c.in, c.error);
    }
}

// ---- Strict and lenient numbers

TEST_F(Conversions, StrictI2ReadsTheWholeText) {
    const struct {
        const char* in;
        int16_t out;
        int error;
    } cases[] = {
        // reference values
        {"", 0, 13},
        {" ", 0, 13},
        {"0", 0, 0},
        {"32767", 32767, 0},
        {"-32768", -32768, 0},
        {"+21", 21, 0},
        {"32768", 0, 6},
        {"40000", 0, 6},
        {" 12 ", 12, 0},
        {"12.5", 12, 0},
        {"1.5", 2, 0},
        {"-0.5", 0, 0},
        {"1e3", 1000, 0},
        {"&H10", 16, 0},
        {"&H75FF", 30207, 0},
        {"&O17", 15, 0},
        {"12abc", 0, 13},
        {"1/1/98", 0, 13},
        {"1,5", 0, 13},
        {"abc", 0, 13},
        // what the grammar leaves out: grouping, parentheses, currency, inner blanks, tabs
        {"1,000", 0, 13},
        {"(5)", 0, 13},
        {"$5", 0, 13},
        {"1 2", 0, 13},
        {"- 5", 0, 13},
        {"\t5", 0, 13},
        {"0x10", 0, 13},
        {"1.2.3", 0, 13},
        {"+", 0, 13},
        {"-", 0, 13},
        {".", 0, 13},
        {"1e", 0, 13},
        {"1e+", 0, 13},
        {"e3", 0, 13},
        {"&H", 0, 13},
        {"&HG", 0, 13},
        {"&O8", 0, 13},
        {"-&H10", 0, 13},
        {"&H10 ", 16, 0},
        // the rest of what it takes
        {".5", 0, 0},
        {"5.", 5, 0},
        {"1E2", 100, 0},
        {"2.5e1", 25, 0},
        {"15e-1", 2, 0},
        {"&h1f", 31, 0},
        {"&o777", 511, 0},
        {"&HFFFF", -1, 0},
        {"&H8000", -32768, 0},
        {"&H10000", 0, 6},
        {"&HFFFFFFFF", -1, 0},
        {"&H100000000", 0, 6},
        {"32767.5", 0, 6},
        {"-32768.5", -32768, 0},
        {"0000", 0, 0},
        {"007", 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ExpectOutcome([&] { return conv::StrictI2(c.in); }, c.out, c.error);
    }
}

TEST_F(Conversions, StrictDoubleKeepsFractionsAndTellsOverflowFromUnderflow) {
    const struct {
        const char* in;
        double out;
        int error;
    } cases[] = {
        {"12.5", 12.5, 0}, {" -0.25 ", -0.25, 0}, {"1e3", 1000.0, 0}, {"40000", 40000.0, 0},    {"&H10000", 65536.0, 0},
        {"1e400", 0, 6},   {"-1e400", 0, 6},      {"1e-400", 0.0, 0}, {"0.000e999999", 0.0, 0}, {"abc", 0, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        ExpectOutcome([&] { return conv::StrictDouble(c.in); }, c.out, c.error);
    }
}

TEST_F(Conversions, TryStrictDoubleAnswersWithoutAnError) {
    EXPECT_EQ(conv::TryStrictDouble(" 2.5 "), 2.5);
    EXPECT_EQ(conv::TryStrictDouble("12ab"), std::nullopt);
    EXPECT_EQ(conv::TryStrictDouble(""), std::nullopt);
    EXPECT_EQ(conv::TryStrictDouble("1e400"), std::nullopt);
}

TEST_F(Conversions, LenientValueReadsTheNumberAtTheStart) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* in;
        double out;
    } cases[] = {
        // reference values
        {"", 0},
        {"abc", 0},
        {"L13.5", 0},
        {"2457", 2457},
        {" 2 45 7", 2457},
        {"24 and 57", 24},
        {"12  3.4  5.6", 123.45},
        {"02/04/2010", 2},
        {"1/1/98", 1},
        {"1/1/ 98", 1},
        {"50 Park Lane", 50},
        {"1320 then some text", 1320},
        {"&HFFFF", -1},
        {"&H10", 16},
        {"-5", -5},
        // blanks are spaces, tabs and line feeds, anywhere
        {"\t1\n2", 12},
        {"- 5", -5},
        {"+5", 5},
        {"1 e 2", 100},
        {"1\r2", 1},
        // fractions and exponents that are not complete stop before their letter
        {".5", 0.5},
        {"-.5", -0.5},
        {".", 0},
        {"-", 0},
        {"--5", 0},
        {"1e", 1},
        {"1e+", 1},
        {"1e-2", 0.01},
        {"2E3x", 2000},
        {"0000", 0},
        {"007", 7},
        // &H and &O forms
        {"&O17", 15},
        {" & h 1 f", 31},
        {"&H", 0},
        {"&Z1", 0},
        {"&", 0},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H1FFFFFFFF", 8589934591.0},
        {"&O8", 0},
        // beyond a double it saturates rather than fail
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(conv::LenientValue(c.in), c.out);
    }
}

TEST_F(Conversions, LenientValueReadsLongTexts) {
    const std::string digits(300, '1');
    EXPECT_DOUBLE_EQ(conv::LenientValue(digits + "x"), std::stod(digits));
    EXPECT_EQ(conv::LenientValue(std::string(500, ' ') + "42"), 42);
}

// ---- Number to text

TEST_F(Conversions, WholeNumbersAsPlainDigits) {
    const struct {
        int64_t in;
        const char* out;
    } cases[] = {
        {5, "5"}, {30, "30"}, {-4, "-4"}, {0, "0"}, {std::numeric_limits<int64_t>::min(), "-9223372036854775808"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(conv::NumberText(c.in), c.out);
    }
    EXPECT_EQ(conv::NumberText(int16_t{-32768}), "-32768");
    EXPECT_EQ(conv::NumberText(int32_t{2147483647}), "2147483647");
}

TEST_F(Conversions, RealsAsTheShortestTextThatReadsBack) {
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {2.5, "2.5"},
        {5.0, "5"},
        {-4.0, "-4"},
        {0.1, "0.1"},
        {-0.0, "0"},
        {123.45, "123.45"},
        {1.0 / 3.0, "0.3333333333333333"},
        {999999999999999.0, "999999999999999"},
        {0.00001, "0.00001"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {-1e-6, "-1E-06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(conv::NumberText(c.in), c.out);
    }
    EXPECT_EQ(conv::NumberText(2.1f), "2.1");
    EXPECT_EQ(conv::NumberText(8.25f), "8.25");
}

// ---- Dates

TEST_F(Conversions, SerialsCountDaysFromTheClassicEpoch) {
    const struct {
        int32_t serial;
        const char* iso;
    } cases[] = {
        {0, "1899-12-30"},     {1, "1899-12-31"},       {2, "1900-01-01"},       {60, "1900-02-28"},
        {35796, "1998-01-01"}, {-657434, "0100-01-01"}, {2958465, "9999-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(Iso(Date{c.serial}), c.iso);
    }
    EXPECT_EQ(conv::DayOf(conv::DateSerial(1998, 4, 15)), 15);
}

TEST_F(Conversions, DateSerialCarriesMonthsIntoYearsAndDaysIntoMonths) {
    const struct {
        int y, m, d;
        int32_t minusDays;
        const char* iso;
        int error;
    } cases[] = {
        // reference values
        {1998, 13, 1, 0, "1999-01-01", 0},
        {1998, 3, 1, 1, "1998-02-28", 0},
        {2000, 3, 1, 1, "2000-02-29", 0},
        {1998, 1, 1, 1, "1997-12-31", 0},
        {98, 5, 1, 0, "1998-05-01", 0},
        {99, 13, 1, 0, "2000-01-01", 0},
        {9999, 13, 1, 0, "", 5},
        {1998, 0, 1, 0, "1997-12-01", 0},
        // the century first, then the carries, then the range
        {0, 1, 1, 0, "2000-01-01", 0},
        {29, 1, 1, 0, "2029-01-01", 0},
        {30, 1, 1, 0, "1930-01-01", 0},
        {1998, 1, 0, 0, "1997-12-31", 0},
        {1998, -1, 1, 0, "1997-11-01", 0},
        {1998, -12, 1, 0, "1996-12-01", 0},
        {1998, 25, 1, 0, "2000-01-01", 0},
        {2000, 2, 30, 0, "2000-03-01", 0},
        {1900, 2, 29, 0, "1900-03-01", 0},
        {1998, 1, 365, 0, "1998-12-31", 0},
        {1998, 1, -364, 0, "1997-01-01", 0},
        {100, 1, 1, 0, "0100-01-01", 0},
        {100, 1, 0, 0, "", 5},
        {9999, 12, 31, 0, "9999-12-31", 0},
        {9999, 12, 32, 0, "", 5},
        {-5, 1, 1, 0, "", 5},
        {10000, 1, 1, 0, "", 5},
        {1998, 2147483647, 1, 0, "", 5},
        {1998, 1, -2147483647 - 1, 0, "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "," << c.m << "," << c.d);
        ExpectOutcome([&] { return Iso(Date{conv::DateSerial(c.y, c.m, c.d).serial - c.minusDays}); },
                      std::string(c.iso), c.error);
    }
}

TEST_F(Conversions, CenturyRuleFollowsTheWindow) {
    const struct {
        int windowEnd, in, out;
    } cases[] = {
        {2029, 0, 2000},  {2029, 5, 2005},  {2029, 29, 2029}, {2029, 30, 1930}, {2029, 99, 1999},
        {2049, 49, 2049}, {2049, 50, 1950}, {1999, 0, 1900},  {1999, 99, 1999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowEnd << ": " << c.in);
        conv::CurrentSettings().centuryWindowEnd = c.windowEnd;
        EXPECT_EQ(conv::CenturyYear(c.in), c.out);
    }
    conv::CurrentSettings().centuryWindowEnd = 2049;
    EXPECT_EQ(IsoOrNone(conv::ParseDate("1/1/49")), "2049-01-01");
    EXPECT_EQ(IsoOrNone(conv::ParseDate("1/1/50")), "1950-01-01");
    EXPECT_EQ(Iso(conv::DateSerial(50, 1, 1)), "1950-01-01");
}

struct ParseCase {
    DateOrder order;
    const char* in;
    const char* iso;  // "none" when the text names no real date
};

TEST_F(Conversions, DateTextsReadByTheLocale) {
    constexpr auto dmy = DateOrder::DayMonthYear;
    constexpr auto mdy = DateOrder::MonthDayYear;
    constexpr auto ymd = DateOrder::YearMonthDay;
    const ParseCase cases[] = {
        // reference values
        {dmy, "5/3/1998", "1998-03-05"},
        {mdy, "5/3/1998", "1998-05-03"},
        {dmy, "05/03/1998", "1998-03-05"},
        {dmy, "29/2/2000", "2000-02-29"},
        {dmy, "29/2/1999", "none"},
        {dmy, "31/2/1998", "none"},
        {dmy, "30/2/1998", "none"},
        {dmy, "4/15/1998", "1998-04-15"},
        {mdy, "15/4/1998", "1998-04-15"},
        {dmy, "1/1/ 98", "1998-01-01"},
        {dmy, "1/1/98", "1998-01-01"},
        {dmy, "1/1/0", "2000-01-01"},
        {dmy, "1/1/5", "2005-01-01"},
        {dmy, "1/1/29", "2029-01-01"},
        {dmy, "1/1/30", "1930-01-01"},
        {dmy, "1/1/99", "1999-01-01"},
        {dmy, "1/1/100", "0100-01-01"},
        {dmy, "31/12/9999", "9999-12-31"},
        {dmy, "1/1/", "1998-01-01"},
        {dmy, "1/1/ ", "1998-01-01"},
        {dmy, "1/1", "1998-01-01"},
        {dmy, "1/1/-5", "none"},
        {dmy, "1/1/10000", "none"},
        {dmy, "1/1/0000", "none"},
        {dmy, "", "none"},
        {dmy, "abc", "none"},
        {dmy, "5", "none"},
        // separators and spaces
        {dmy, " 5 / 3 / 1998 ", "1998-03-05"},
        {dmy, "5-3-1998", "1998-03-05"},
        {dmy, "5.3.1998", "1998-03-05"},
        {dmy, "5/3-1998", "1998-03-05"},
        {dmy, "1.5", "1998-05-01"},
        {dmy, "1/1/98/", "1998-01-01"},
        {dmy, "5 3 1998", "none"},
        {dmy, "5//1998", "none"},
        {dmy, "/5/3/1998", "none"},
        {dmy, "5/", "none"},
        {dmy, "1/2/3/4", "none"},
        {dmy, "1/1/98 x", "none"},
        {dmy, "1/1a", "none"},
        {dmy, "\t1/1/98", "none"},
        {dmy, "1/1/ - 5", "none"},
        {dmy, "1/1/+5", "none"},
        // impossible days and years out of range
        {dmy, "29/2/1900", "none"},
        {dmy, "29/2/2004", "2004-02-29"},
        {dmy, "31/4/1998", "none"},
        {dmy, "0/1/1998", "none"},
        {dmy, "1/0/1998", "none"},
        {dmy, "32/1/1998", "none"},
        {dmy, "13/13/1998", "none"},
        {dmy, "1/1/099", "none"},
        {dmy, "1/1/000", "none"},
        {dmy, "1/1/01998", "none"},
        {dmy, "31/12/99999", "none"},
        {dmy, "29/2", "none"},
        // day and month the other way round, then year first
        {dmy, "1/13/1998", "1998-01-13"},
        {dmy, "1998/4/15", "1998-04-15"},
        {dmy, "98/4/15", "1998-04-15"},
        {dmy, "4/15", "1998-04-15"},
        {mdy, "15/4", "1998-04-15"},
        {mdy, "1/2", "1998-01-02"},
        {mdy, "1998/4/15", "1998-04-15"},
        // a year-first locale, which still reads a year written last
        {ymd, "1998/4/15", "1998-04-15"},
        {ymd, "1998/15/4", "1998-04-15"},
        {ymd, "98-4-5", "1998-04-05"},
        {ymd, "1/1/98", "1998-01-01"},
        {ymd, "1/1/ 98", "1998-01-01"},
        {ymd, "15/4/1998", "1998-04-15"},
        {ymd, "4/15/1998", "1998-04-15"},
        {ymd, "1/2", "1998-01-02"},
        {ymd, "1/1/", "1998-01-01"},
        {ymd, "1998/2/30", "none"},
        // a first field that can be a day is never read as a year, whatever the year's digits
        {dmy, "31/4/05", "none"},
        {dmy, "31/4/98", "none"},
        {dmy, "30/2/05", "none"},
        {dmy, "29/2/01", "none"},
        {mdy, "31/4/05", "none"},
        {dmy, "32/4/5", "1932-04-05"},
        {dmy, "1/1/ 0012", "none"},
        {dmy, "1/1/ 024", "none"},
        {dmy, "15/11/0004", "none"},
        {ymd, "1/1/18", "2018-01-01"},
        {ymd, "3/2/01", "2001-02-03"},
        {ymd, "31/4/05", "none"},
        {ymd, "2005/4/15", "2005-04-15"},
        {ymd, "2005/15/4", "2005-04-15"},
        {ymd, "32/4/5", "1932-04-05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << OrderName(c.order) << " \"" << c.in << "\"");
        UseOrder(c.order);
        EXPECT_EQ(IsoOrNone(conv::ParseDate(c.in)), c.iso);
        EXPECT_EQ(conv::IsDate(Variant(c.in)), std::string(c.iso) != "none");
    }
}

TEST_F(Conversions, DateTestOnValuesOtherThanTexts) {
    const struct {
        Variant in;
        bool isDate;
    } cases[] = {
        {Variant(Date{35796}), true},  {Variant(int16_t{5}), false},
        {Variant(5.0), false},         {Variant(), false},
        {Variant(true), false},        {Variant::Missing(), false},
        {Variant(ObjectRef()), false}, {Variant(ObjectRef(MakeFont(FontDescription{.name = "1/1/98"}))), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TypeNameOf(c.in.type()));
        EXPECT_EQ(conv::IsDate(c.in), c.isDate);
    }
}

TEST_F(Conversions, TextToDate) {
    const struct {
        Variant in;
        const char* iso;
        int error;
    } cases[] = {
        {Variant("5/3/1998"), "1998-03-05", 0},
        {Variant("31/2/1998"), "", 13},
        {Variant("abc"), "", 13},
        {Variant(""), "", 13},
        {Variant(Date{35796}), "1998-01-01", 0},
        {Variant(int32_t{2}), "1900-01-01", 0},
        {Variant(2.9), "1900-01-01", 0},
        {Variant(-1.5), "1899-12-29", 0},
        {Variant(1e9), "", 6},
        {Variant(), "", 13},
        {Variant::Missing(), "", 13},
        {Variant(ObjectRef(MakeFont())), "", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TypeNameOf(c.in.type()));
        ExpectOutcome([&] { return Iso(conv::CDate(c.in)); }, std::string(c.iso), c.error);
    }
}

TEST_F(Conversions, DatesWrittenInTheLocaleOrderReadBack) {
    const struct {
        DateOrder order;
        const char* text;
    } cases[] = {
        {DateOrder::DayMonthYear, "15/4/1998"},
        {DateOrder::MonthDayYear, "4/15/1998"},
        {DateOrder::YearMonthDay, "1998/4/15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OrderName(c.order));
        UseOrder(c.order);
        EXPECT_EQ(conv::DateText(conv::DateSerial(1998, 4, 15)), c.text);
        EXPECT_EQ(conv::ToText(Variant(conv::DateSerial(1998, 4, 15))), c.text);
        for (const Date d : {conv::DateSerial(100, 1, 1), conv::DateSerial(1930, 12, 3), conv::DateSerial(2004, 2, 29),
                             conv::DateSerial(9999, 12, 31)}) {
            EXPECT_EQ(IsoOrNone(conv::ParseDate(conv::DateText(d))), Iso(d));
        }
    }
}

TEST_F(Conversions, DateOrderOfAShortDatePattern) {
    const struct {
        const char* pattern;
        std::optional<DateOrder> order;
    } cases[] = {
        {"M/d/yyyy", DateOrder::MonthDayYear},
        {"MM/dd/yy", DateOrder::MonthDayYear},
        {"d/M/yyyy", DateOrder::DayMonthYear},
        {"dd.MM.yyyy", DateOrder::DayMonthYear},
        {"yyyy-MM-dd", DateOrder::YearMonthDay},
        {"yy/M/d", DateOrder::YearMonthDay},
        {"'Day' d 'of' MMMM yyyy", DateOrder::DayMonthYear},  // the quoted "d" and "y" are text
        {"dd'.'MM'.'yyyy", DateOrder::DayMonthYear},
        {"mm/dd/yyyy", std::nullopt},  // minutes, not months
        {"yyyy", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(conv::DateOrderOfPattern(c.pattern), c.order);
    }
}

TEST_F(Conversions, TodayIsTheFixedDateOrTheClock) {
    EXPECT_EQ(Iso(conv::Today()), "1998-04-15");
    conv::CurrentSettings().fixedToday.reset();
    const auto clockDate = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return conv::DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    };
    // Read around the call, so that a run across midnight still agrees with one of them.
    const Date before = clockDate();
    const Date today = conv::Today();
    const Date after = clockDate();
    EXPECT_TRUE(today == before || today == after) << Iso(today);
}

// ---- Format

struct FormatCase {
    Variant value;
    const char* pattern;
    const char* out;
};

void ExpectFormats(std::initializer_list<FormatCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << conv::ToText(c.value) << " by \"" << c.pattern << "\"");
        ExpectOutcome([&] { return conv::Format(c.value, c.pattern); }, std::string(c.out), 0);
    }
}

TEST_F(Conversions, FormatADateByItsPattern) {
    const Date jan1 = conv::DateSerial(1998, 1, 1);
    const Date apr15 = conv::DateSerial(1998, 4, 15);
    ExpectFormats({
        {jan1, "yyyy", "1998"},
        {jan1, "yy", "98"},
        {jan1, "m", "1"},
        {jan1, "mm", "01"},
        {jan1, "d", "1"},
        {jan1, "dd", "01"},
        {apr15, "d/m/yyyy", "15/4/1998"},
        {apr15, "dd-mm-yy", "15-04-98"},
        {apr15, "YYYY.MM.DD", "1998.04.15"},
        {apr15, "y", "98"},
        {conv::DateSerial(100, 1, 1), "yyyy", "100"},
        {conv::DateSerial(100, 1, 1), "yy", "00"},
        {conv::DateSerial(2005, 1, 1), "yy", "05"},
    });
}

TEST_F(Conversions, FormatATextAsTheDateItReadsAs) {
    ExpectFormats({
        // reference values
        {"1/1/5", "yyyy", "2005"},
        {"1/1/98", "yyyy", "1998"},
        {"1/1/2005", "yy", "05"},
        {"1/1/100", "yyyy", "100"},
        {"1/1/100", "yy", "00"},
        {"1/1/-5", "yyyy", "1/1/-5"},
        {"1/1/10000", "yy", "1/1/10000"},
        {"7B", "dd", "7B"},
        {"7B", "yyyy", "7B"},
        // the texts of a date write
        {"15/4/1998", "m", "4"},
        {"4/15/1998", "dd", "15"},
        {"31/2/1998", "d", "31/2/1998"},
        {"abc", "yyyy", "abc"},
        {"", "yyyy", ""},
    });
}

// The year box is set by formatting "1/1/" or "1/1/ " and the year's digits: with the
// year last in the locale that reads as 1 January of the year, or comes back unchanged.
TEST_F(Conversions, FormatTheFirstOfAYear) {
    const struct {
        const char* year;
        const char* yyyy;  // nullptr: the text comes back unchanged
        const char* yy;
    } cases[] = {
        {"0", "2000", "00"},         {"5", "2005", "05"},      {"98", "1998", "98"},        {"2005", "2005", "05"},
        {"29", "2029", "29"},        {"30", "1930", "30"},     {"100", "100", "00"},        {"9999", "9999", "99"},
        {"", "1998", "98"},          {"-5", nullptr, nullptr}, {"10000", nullptr, nullptr}, {"0000", nullptr, nullptr},
        {"99999", nullptr, nullptr},
    };
    for (const DateOrder order : {DateOrder::DayMonthYear, DateOrder::MonthDayYear}) {
        UseOrder(order);
        for (const char* prefix : {"1/1/", "1/1/ "}) {
            for (const auto& c : cases) {
                const std::string text = prefix + std::string(c.year);
                SCOPED_TRACE(testing::Message() << OrderName(order) << " \"" << text << "\"");
                EXPECT_EQ(conv::Format(Variant(text), "yyyy"), c.yyyy ? c.yyyy : text);
                EXPECT_EQ(conv::Format(Variant(text), "yy"), c.yy ? c.yy : text);
            }
        }
    }
}

// A year-first locale reads a short first field as a day, so "1/1/5" is the first day of
// year 5 (2005) as under the other orders; a whole year first is read year-first.
TEST_F(Conversions, FormatTheFirstOfAYearInAYearFirstLocale) {
    UseOrder(DateOrder::YearMonthDay);
    const struct {
        const char* text;
        const char* yyyy;
    } cases[] = {
        {"1/1/5", "2005"},     {"1/1/ 31", "1931"},          {"1/1/0", "2000"},    {"1/1/32", "1932"},
        {"1998/4/15", "1998"}, {"98/4/15", "1998"},          {"2005/1/2", "2005"}, {"1/1/98", "1998"},
        {"1/1/ 2005", "2005"}, {"1/1/100", "100"},           {"1/1/", "1998"},     {"1/1/ ", "1998"},
        {"1/1/-5", "1/1/-5"},  {"1/1/ 10000", "1/1/ 10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(conv::Format(Variant(c.text), "yyyy"), c.yyyy);
    }
}

TEST_F(Conversions, FormatANumberWithZeros) {
    ExpectFormats({
        // reference values
        {int16_t{7}, "0", "7"},
        {int16_t{17}, "0", "17"},
        {int16_t{7}, "00", "07"},
        {int16_t{17}, "00", "17"},
        {int16_t{0}, "0", "0"},
        {int16_t{0}, "00", "00"},
        // other number types, a whole number by the rounding rule, negatives, texts that are numbers
        {int32_t{123}, "00", "123"},
        {5.0, "00", "05"},
        {2.5, "0", "2"},
        {3.5, "0", "4"},
        {-0.4, "00", "00"},
        {int16_t{-7}, "00", "-07"},
        {true, "0", "-1"},
        {1e20, "0", "100000000000000000000"},
        {"7", "00", "07"},
        {" 7 ", "00", "07"},
        {"2.5", "0", "2"},
        {"&H10", "000", "016"},
        {"7B", "00", "7B"},
        {"", "00", ""},
        {Variant(), "00", ""},
        // a date by zeros is its serial
        {Date{35796}, "0", "35796"},
        {"1/1/98", "0", "35796"},
    });
}

TEST_F(Conversions, FormatOtherCombinations) {
    ExpectFormats({
        {int16_t{2}, "yyyy", "1900"},
        {Date{35796}, "", "1/1/1998"},
        {int16_t{5}, "", "5"},
        {"5", "yyyy", "1900"},
        {"99999999", "yyyy", "99999999"},
        {Variant(ObjectRef(MakeFont(FontDescription{.name = "1/1/98"}))), "yyyy", "1998"},
    });
    EXPECT_EQ(ErrorOf([] { conv::Format(Variant(1e9), "yyyy"); }), 6);
    EXPECT_EQ(ErrorOf([] { conv::Format(Variant::Missing(), "0"); }), 13);
}

TEST_F(Conversions, FormatNumberPadsToTheZeros) {
    EXPECT_EQ(conv::FormatNumber(7, "00"), "07");
    EXPECT_EQ(conv::FormatNumber(-7, "000"), "-007");
    EXPECT_EQ(conv::FormatNumber(123, "0"), "123");
    EXPECT_EQ(conv::FormatNumber(std::numeric_limits<int64_t>::min(), "0"), "-9223372036854775808");
}

// ---- Variant conversions

struct VariantCase {
    Variant in;
    double out;  // the expected value, in every target type
    int error;
};

ObjectRef PlainObject() {
    struct Plain final : Object {
        std::string_view TypeName() const override { return "Plain"; }
    };
    return std::make_shared<Plain>();
}

TEST_F(Conversions, VariantToI2AndI4) {
    const VariantCase i2[] = {
        {Variant(), 0, 0},
        {Variant(true), -1, 0},
        {Variant(false), 0, 0},
        {int16_t{-5}, -5, 0},
        {int32_t{32767}, 32767, 0},
        {int32_t{40000}, 0, 6},
        {2.5, 2, 0},
        {3.5f, 4, 0},
        {-32768.5, -32768, 0},
        {Date{5}, 5, 0},
        {Date{35796}, 0, 6},
        {"12", 12, 0},
        {" 1.5 ", 2, 0},
        {"abc", 0, 13},
        {"", 0, 13},
        {"40000", 0, 6},
        {Variant::Missing(), 0, 13},
        {Variant(PlainObject()), 0, 13},
        {Variant(ObjectRef(MakeFont())), 0, 13},
    };
    for (const auto& c : i2) {
        SCOPED_TRACE(testing::Message() << TypeNameOf(c.in.type()) << " " << c.out);
        ExpectOutcome([&] { return static_cast<double>(conv::ToI2(c.in)); }, c.out, c.error);
    }
    const VariantCase i4[] = {
        {Variant(), 0, 0},          {Variant(true), -1, 0}, {int16_t{-5}, -5, 0},
        {int32_t{40000}, 40000, 0}, {2147483647.5, 0, 6},   {-2.5, -2, 0},
        {Date{35796}, 35796, 0},    {"40000", 40000, 0},    {"&HFFFF", -1, 0},
        {"&H10000", 65536, 0},      {"x", 0, 13},           {Variant::Missing(), 0, 13},
    };
    for (const auto& c : i4) {
        SCOPED_TRACE(testing::Message() << TypeNameOf(c.in.type()) << " " << c.out);
        ExpectOutcome([&] { return static_cast<double>(conv::ToI4(c.in)); }, c.out, c.error);
    }
}

TEST_F(Conversions, VariantToRealsAndBoolean) {
    const VariantCase reals[] = {
        {Variant(), 0, 0}, {Variant(true), -1, 0},      {int32_t{7}, 7, 0},
        {2.25f, 2.25, 0},  {Date{35796}, 35796, 0},     {"2.5", 2.5, 0},
        {"2,5", 0, 13},    {Variant::Missing(), 0, 13}, {Variant(PlainObject()), 0, 13},
    };
    for (const auto& c : reals) {
        SCOPED_TRACE(testing::Message() << TypeNameOf(c.in.type()) << " " << c.out);
        ExpectOutcome([&] { return conv::ToDouble(c.in); }, c.out, c.error);
        ExpectOutcome([&] { return double{conv::ToSingle(c.in)}; }, c.out, c.error);
    }
    EXPECT_EQ(ErrorOf([] { conv::ToSingle(Variant(1e39)); }), 6);

    const VariantCase booleans[] = {
        {Variant(), 0, 0},
        {Variant(true), -1, 0},
        {Variant(false), 0, 0},
        {int16_t{5}, -1, 0},
        {0.0, 0, 0},
        {0.4, -1, 0},
        {Date{0}, 0, 0},
        {"True", -1, 0},
        {"true", -1, 0},
        {" FALSE ", 0, 0},
        {"0", 0, 0},
        {"-2", -1, 0},
        {"yes", 0, 13},
        {"", 0, 13},
        {Variant::Missing(), 0, 13},
        {Variant(PlainObject()), 0, 13},
    };
    for (const auto& c : booleans) {
        SCOPED_TRACE(testing::Message() << conv::ToText(c.in.object() || c.in.IsMissing() ? Variant("?") : c.in));
        ExpectOutcome([&] { return static_cast<double>(conv::ToBoolean(c.in)); }, c.out, c.error);
    }
}

TEST_F(Conversions, VariantToText) {
    const struct {
        Variant in;
        const char* out;
        int error;
    } cases[] = {
        {Variant(), "", 0},
        {Variant(true), "True", 0},
        {Variant(false), "False", 0},
        {int16_t{-4}, "-4", 0},
        {int32_t{30}, "30", 0},
        {2.5, "2.5", 0},
        {5.0, "5", 0},
        {8.25f, "8.25", 0},
        {Date{35796}, "1/1/1998", 0},
        {"as is ", "as is ", 0},
        {Variant::Missing(), "", 13},
        {Variant(PlainObject()), "", 13},
        {Variant(ObjectRef()), "", 13},
        {Variant(ObjectRef(MakeFont())), "MS Sans Serif", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TypeNameOf(c.in.type()));
        ExpectOutcome([&] { return conv::ToText(c.in); }, std::string(c.out), c.error);
    }
}

TEST_F(Conversions, VariantToFontKeepsTheSameObject) {
    const FontRef font = MakeFont();
    EXPECT_EQ(conv::ToFont(Variant(ObjectRef(font))), font);
    for (const Variant& v : {Variant(PlainObject()), Variant(ObjectRef()), Variant("MS Sans Serif"), Variant()}) {
        SCOPED_TRACE(TypeNameOf(v.type()));
        EXPECT_EQ(ErrorOf([&] { conv::ToFont(v); }), 13);
    }
}

// ---- Names

TEST_F(Conversions, NamesCompareWithoutCase) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Font", "FONT", true},
        {"selstart", "SelStart", true},
        {"Año", "AÑO", true},
        {"DigitosAño", "digitosaño", true},
        {"Año", "Ano", false},
        {"Font", "Fonts", false},
        {"", "", true},
        {"é", "É", false},
        {"A\xC3\xB1", "a\xC3\x91", true},
        {"\xB1", "\x91", false},
        {"Text1", "Text2", false},
        {"[", "{", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(conv::NamesEqual(c.a, c.b), c.equal);
        EXPECT_EQ(conv::NamesEqual(c.b, c.a), c.equal);
    }
}

// ---- Font members

TEST_F(Conversions, FontMembersByName) {
    Font font;
    font.Let("name", Variant("Arial"));
    font.Let("SIZE", Variant("12"));
    font.Let("Bold", Variant(true));
    font.Let("italic", Variant("True"));
    font.Let("Underline", Variant(int16_t{-1}));
    font.Let("StrikeThrough", Variant(int16_t{0}));
    EXPECT_EQ(font.Description(), (FontDescription{"Arial", 12.0, true, true, true, false}));
    EXPECT_EQ(font.Get("NAME"), Variant("Arial"));
    EXPECT_EQ(font.Get("size"), Variant(12.0));
    EXPECT_EQ(font.Get("bold"), Variant(true));
    EXPECT_EQ(font.Get("Strikethrough"), Variant(false));
    EXPECT_EQ(font.DefaultValue(), Variant("Arial"));
}

TEST_F(Conversions, FontRefusesUnknownMembersAndBadSizes) {
    Font font;
    EXPECT_EQ(ErrorOf([&] { font.Get("Weight"); }), 438);
    EXPECT_EQ(ErrorOf([&] { font.Let("Weight", Variant(int16_t{700})); }), 438);
    for (const Variant& size : {Variant(0.0), Variant(-8.0), Variant("big"), Variant::Missing()}) {
        SCOPED_TRACE(TypeNameOf(size.type()));
        EXPECT_NE(ErrorOf([&] { font.Let("Size", size); }), 0);
    }
    EXPECT_EQ(ErrorOf([&] { font.Let("Size", Variant(0.0)); }), 380);
    EXPECT_EQ(ErrorOf([&] { font.Let("Size", Variant("big")); }), 13);
    EXPECT_EQ(font.Description(), FontDescription{});
}

}  // namespace
}  // namespace tarvik
