// The whole date as a host sees it: the composed text and its derived forms,
// Change and the binding notice from the Text read, the Text write in its
// order year, month, day, Reset, and the caret position in the composed text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/server/dispatch.hpp>
#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

class DateTextTest : public PlacedControlTest {
protected:
    size_t Count(std::string_view line) const {
        return static_cast<size_t>(std::count(recorder.lines.begin(), recorder.lines.end(), line));
    }
};

// ---- Composed forms

TEST_F(DateTextTest, TextFollowsTheOrderAndDigitsShownWhileSqlAndCrystalTakeTheNumbers) {
    struct Case {
        int32_t formato, dayMonthDigits, yearDigits;
        const char* separator;
        const char *text, *sql, *crystal;
    };
    const Case cases[] = {
        {tvEspañol, Dos, tvFyyyy, "/", "05/03/1998", "#3/5/1998#", " Date(1998,3,5) "},
        {tvAmericano, Dos, tvFyyyy, "/", "03/05/1998", "#3/5/1998#", " Date(1998,3,5) "},
        {tvEspañol, Uno, tvFyyyy, "-", "5/3/1998", "#3/5/1998#", " Date(1998,3,5) "},
        {tvAmericano, Uno, tvFyy, "-", "3/5/98", "#3/5/98#", " Date(98,3,5) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t.SetFormato(c.formato);
        t.SetDigitosDiaMes(c.dayMonthDigits);
        t.SetDigitosAño(c.yearDigits);
        t.SetSeparador(c.separator);
        t.SetText(Variant("5/3/1998"));
        EXPECT_EQ(Site().Label1().Caption(), c.separator);
        EXPECT_EQ(t.Text(), c.text);
        EXPECT_EQ(t.SQL(), c.sql);
        EXPECT_EQ(t.Crystal(), c.crystal);
    }
}

TEST_F(DateTextTest, TextJoinsWhatTheBoxesHoldWithoutConvertingIt) {
    BoxOf(Box::Text1).SetText("");
    BoxOf(Box::Text2).SetText("0");
    EXPECT_EQ(t.Text(), "/0/1998");
    t.SetFormato(tvAmericano);
    EXPECT_EQ(t.Text(), "0//1998");
}

// ---- Change and the binding notice

TEST_F(DateTextTest, RunModeReadNotifiesTheBindingEveryTimeAndRaisesChangeOnlyForANewText) {
    // Emptying the day box runs no read: nobody has been told yet.
    BoxOf(Box::Text1).SetText("");
    EXPECT_TRUE(recorder.Only("Event").empty());

    EXPECT_EQ(t.Text(), "/4/1998");
    EXPECT_EQ(recorder.lines, (Lines{"DataChanged T1", "Event T1.Change"}));
    for (int i = 0; i < 2; ++i) {
        recorder.Clear();
        EXPECT_EQ(t.Text(), "/4/1998");
        EXPECT_EQ(recorder.lines, Lines{"DataChanged T1"});
    }
}

TEST_F(DateTextTest, EveryReadNotifiesItsOwnBindingWhateverTheLengthOfTheName) {
    Tarvik& a = Place("FechaDeNacimientoDelAsegurado_01");
    Tarvik& b = Place("FechaDeAlta");
    for (int i = 0; i < 2; ++i) {
        recorder.Clear();
        (void)a.Text();
        (void)b.Text();
        (void)t.Text();
        (void)a.Text();
        EXPECT_EQ(recorder.Only("DataChanged"),
                  (Lines{"DataChanged FechaDeNacimientoDelAsegurado_01", "DataChanged FechaDeAlta", "DataChanged T1",
                         "DataChanged FechaDeNacimientoDelAsegurado_01"}));
    }
}

TEST_F(DateTextTest, NewOrderOnScreenIsReportedByTheNextReadNotByTheFormatoWrite) {
    t.SetFormato(tvAmericano);
    EXPECT_TRUE(recorder.Only("Event").empty());
    EXPECT_EQ(t.Text(), "4/15/1998");
    EXPECT_EQ(recorder.Only("Event"), Lines{"Event T1.Change"});
}

TEST_F(DateTextTest, DesignModeReadRaisesNothingButRemembersTheText) {
    form.SetUserMode(false);
    t.SetDia(20);
    t.SetText(Variant("5/3/1998"));
    EXPECT_EQ(t.Text(), "5/3/1998");
    EXPECT_EQ(t.DText(), conv::DateSerial(1998, 3, 5));
    EXPECT_TRUE(recorder.Only("Event").empty());
    EXPECT_TRUE(recorder.Only("DataChanged").empty());

    // Back in run mode, the text read at design time is not news.
    form.SetUserMode(true);
    recorder.Clear();
    EXPECT_EQ(t.Text(), "5/3/1998");
    EXPECT_EQ(recorder.lines, Lines{"DataChanged T1"});

    t.SetDia(6);
    EXPECT_EQ(Count("Event T1.Change"), 1u);
}

TEST_F(DateTextTest, HostReadingTextInItsChangeHandlerIsNotToldTheSameChangeAgain) {
    Lines seen;
    onChange = [&] { seen.push_back(t.Text()); };
    t.SetDia(20);
    EXPECT_EQ(Count("Event T1.Change"), 1u);
    EXPECT_EQ(seen, Lines{"20/4/1998"});

    // The user types a new day: one Change per new text, however many reads.
    recorder.Clear();
    seen.clear();
    form.Focus(Site(), Box::Text1);
    form.Select(Site(), Box::Text1, 0, 2);
    form.Type("7");
    EXPECT_EQ(Count("Event T1.Change"), 1u);
    EXPECT_EQ(seen, Lines{"7/4/1998"});
    EXPECT_TRUE(recorder.Only("Unhandled").empty());
}

TEST_F(DateTextTest, BrokenExtenderCostsTheBindingNoticeButNotTheReadNorTheChange) {
    const int32_t numbers[] = {kObjectDoesNotSupport, kInvalidProcedureCall, kObjectVariableNotSet};
    for (int16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(numbers[i]);
        Site().BreakExtender(Error(numbers[i]));
        recorder.Clear();
        t.SetDia(static_cast<int16_t>(20 + i));
        EXPECT_EQ(t.Text(), std::to_string(20 + i) + "/4/1998");
        EXPECT_EQ(Count("Event T1.Change"), 1u);
        EXPECT_TRUE(recorder.Only("DataChanged").empty());

        // From a box's change handler too: the user's typing goes on undisturbed.
        recorder.Clear();
        form.Focus(Site(), Box::Text1);
        form.Select(Site(), Box::Text1, 0, 2);
        form.Type("9");
        EXPECT_EQ(BoxText(Box::Text1), "9");
        EXPECT_EQ(recorder.Only("Event T1.Change"), Lines{"Event T1.Change"});
        EXPECT_TRUE(recorder.Only("Unhandled").empty());
        form.FocusNone();
    }
    Site().BreakExtender(std::nullopt);
    recorder.Clear();
    (void)t.Text();
    EXPECT_EQ(recorder.lines, Lines{"DataChanged T1"});
}

// ---- Text write

TEST_F(DateTextTest, TextWriteOfSomethingThatIsNoDateDoesNothingAtAll) {
    // A day the month lacks is no date whatever the year's digits ("31/2/05"); Null is what an
    // empty database field gives through the binding.
    const Variant values[] = {Variant("31/2/1998"), Variant("29/2/1999"), Variant("31/2/05"),
                              Variant("31/4/05"),   Variant("abc"),       Variant(""),
                              Variant("5"),         Variant(int16_t{5}),  Variant(),
                              Variant(true),        Variant::Null(),      Variant::Missing()};
    for (const Variant& v : values) {
        SCOPED_TRACE(bag::PrintValue(v));
        recorder.Clear();
        EXPECT_NO_THROW(server::PutProperty(t, "Text", v));
        EXPECT_TRUE(recorder.lines.empty());
        EXPECT_EQ(Boxes(), "15|4|1998");
    }
}

TEST_F(DateTextTest, TextWriteGivesYearMonthAndDayWithoutAMessageFromAnyValidDate) {
    struct Case {
        const char* from;
        Variant to;
        const char* boxes;
    };
    const Case cases[] = {
        {"31/1/1998", Variant("15/2/1998"), "15|2|1998"},
        {"15/2/1998", Variant("31/3/1998"), "31|3|1998"},
        {"31/3/1998", Variant("30/4/1998"), "30|4|1998"},
        {"15/4/1998", Variant("15/4/1998"), "15|4|1998"},
        {"15/4/1998", Variant(conv::DateSerial(2005, 6, 7)), "7|6|2005"},
        {"15/4/1998", Variant("  7/6/05 "), "7|6|2005"},
        // From the leap day into a common year: the day shown is brought within February first.
        {"29/2/2000", Variant("10/3/1999"), "10|3|1999"},
        {"29/2/2000", Variant("15/2/1999"), "15|2|1999"},
        {"29/2/2000", Variant("28/2/2001"), "28|2|2001"},
        {"29/2/2000", Variant("29/2/2004"), "29|2|2004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + conv::ToText(c.to));
        Show(c.from);
        t.SetText(c.to);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Notices(), (Lines{"PropertyChanged T1.Mes", "PropertyChanged T1.Dia", "PropertyChanged T1.Text"}));
    }
}

TEST_F(DateTextTest, TextWriteBringsADayTheMonthHasNotWithinItBeforeTheMonthWrite) {
    // The user typed 31 into April: the day box accepts it, the date is not real.
    BoxOf(Box::Text1).SetText("31");
    ASSERT_EQ(t.Dia(), 31);
    recorder.Clear();

    t.SetText(Variant("15/6/1998"));
    EXPECT_EQ(Boxes(), "15|6|1998");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Notices(), (Lines{"PropertyChanged T1.Mes", "PropertyChanged T1.Dia", "PropertyChanged T1.Text"}));
}

TEST_F(DateTextTest, TextWriteFormatsByTheDigitSettings) {
    t.SetDigitosDiaMes(Dos);
    t.SetDigitosAño(tvFyy);
    t.SetText(Variant("7/6/2005"));
    EXPECT_EQ(Boxes(), "07|06|05");
    EXPECT_EQ(t.Text(), "07/06/05");
}

TEST_F(DateTextTest, TextWriteIsReadByTheLocaleNotByFormato) {
    t.SetFormato(tvAmericano);
    t.SetText(Variant("5/3/1998"));
    EXPECT_EQ(t.Dia(), 5);
    EXPECT_EQ(t.Mes(), 3);
    conv::CurrentSettings().order = conv::DateOrder::MonthDayYear;
    t.SetText(Variant("5/3/1998"));
    EXPECT_EQ(t.Dia(), 3);
    EXPECT_EQ(t.Mes(), 5);
}

TEST_F(DateTextTest, TextWriteFailingOnABoxWithoutANumberKeepsTheYearItWrote) {
    BoxOf(Box::Text1).SetText("");
    recorder.Clear();
    EXPECT_EQ(ErrorNumberOf([&] { t.SetText(Variant("15/6/2005")); }), kTypeMismatch);
    EXPECT_EQ(BoxText(Box::Text3), "2005");
    EXPECT_EQ(BoxText(Box::Text2), "4");
    EXPECT_TRUE(Notices().empty());
}

TEST_F(DateTextTest, TextWriteIntoDecemberOfTheLastYearWritesEveryPart) {
    for (const char* date : {"15/12/9999", "31/12/9999"}) {
        SCOPED_TRACE(date);
        recorder.Clear();
        t.SetText(Variant(date));
        EXPECT_EQ(t.Text(), date);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Notices(), (Lines{"PropertyChanged T1.Mes", "PropertyChanged T1.Dia", "PropertyChanged T1.Text"}));
    }
}

// ---- Reset

TEST_F(DateTextTest, ResetShowsTodayInTheCurrentDigits) {
    struct Case {
        int32_t dayMonthDigits, yearDigits;
        const char* boxes;
    };
    const Case cases[] = {{Uno, tvFyyyy, "15|4|1998"}, {Dos, tvFyy, "15|04|98"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes);
        t.SetDigitosDiaMes(c.dayMonthDigits);
        t.SetDigitosAño(c.yearDigits);
        Show("5/3/1990");
        t.Reset();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Notices(), (Lines{"PropertyChanged T1.Mes", "PropertyChanged T1.Dia", "PropertyChanged T1.Text"}));
        EXPECT_TRUE(Messages().empty());
    }
}

// ---- DText

TEST_F(DateTextTest, DTextReadsTheComposedTextByTheLocale) {
    struct Case {
        conv::DateOrder locale;
        int32_t formato;
        const char* shown;  // written under day-month-year
        int year, month, day;
    };
    const Case cases[] = {
        {conv::DateOrder::DayMonthYear, tvEspañol, "5/3/1998", 1998, 3, 5},
        // The display order differs from the locale's: day and month exchanged.
        {conv::DateOrder::DayMonthYear, tvAmericano, "5/3/1998", 1998, 5, 3},
        {conv::DateOrder::MonthDayYear, tvEspañol, "5/3/1998", 1998, 5, 3},
        {conv::DateOrder::MonthDayYear, tvAmericano, "5/3/1998", 1998, 3, 5},
        // "4/15/1998" has no fifteenth month: read the other way round.
        {conv::DateOrder::DayMonthYear, tvAmericano, "15/4/1998", 1998, 4, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + (c.formato == tvAmericano ? " month first" : " day first"));
        conv::CurrentSettings().order = conv::DateOrder::DayMonthYear;
        t.SetFormato(c.formato);
        Show(c.shown);
        conv::CurrentSettings().order = c.locale;
        EXPECT_EQ(t.DText(), conv::DateSerial(c.year, c.month, c.day));
        EXPECT_EQ(recorder.Only("DataChanged"), Lines{"DataChanged T1"});
    }
}

TEST_F(DateTextTest, DTextOfAComposedTextThatIsNoDateIsATypeMismatch) {
    Show("31/1/1998");
    t.SetMes(2);  // accepted: the day is measured against January
    EXPECT_EQ(ErrorNumberOf([&] { (void)t.DText(); }), kTypeMismatch);
    BoxOf(Box::Text1).SetText("");
    EXPECT_EQ(ErrorNumberOf([&] { (void)t.DText(); }), kTypeMismatch);
}

// ---- SelStart

TEST_F(DateTextTest, SelStartCountsAsIfDayAndMonthFilledTheirDigitsDayFirst) {
    struct Case {
        int32_t formato, digits;
        const char* shown;
        Box box;
        int32_t caret;
        int16_t expected;
    };
    const Case cases[] = {
        {tvEspañol, Dos, "15/4/1998", Box::Text3, 1, 7},
        {tvEspañol, Uno, "5/3/1998", Box::Text3, 1, 5},
        {tvEspañol, Dos, "15/4/1998", Box::Text2, 0, 3},
        {tvEspañol, Uno, "15/4/1998", Box::Text1, 2, 2},
        // Two-digit day under one digit: the month still starts at 2.
        {tvEspañol, Uno, "15/4/1998", Box::Text2, 0, 2},
        // Month first on screen: the offsets still put the day first.
        {tvAmericano, Dos, "15/4/1998", Box::Text1, 1, 1},
        {tvAmericano, Dos, "15/4/1998", Box::Text2, 1, 4},
        {tvAmericano, Uno, "15/4/1998", Box::Text3, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " caret " + std::to_string(c.caret));
        t.SetFormato(c.formato);
        t.SetDigitosDiaMes(c.digits);
        t.SetText(Variant(c.shown));
        form.Focus(Site(), c.box);
        form.Select(Site(), c.box, c.caret);
        EXPECT_EQ(t.SelStart(), c.expected);
    }
    form.FocusNone();
    EXPECT_EQ(t.SelStart(), 0);
    form.Focus(Site(), Box::Text3);
    Tarvik& other = Place("T2");
    EXPECT_EQ(other.SelStart(), 0);  // the focus is in another control's box
}

}  // namespace
}  // namespace tarvik::testing
