// The date part by part as a host sees it: the day and month writes with their
// messages and notices, the year write and the century rule, the digit
// settings re-applying the parts, the field order, the separator, and the
// errors that box texts which are no numbers give.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

class DateFieldsTest : public PlacedControlTest {
protected:
    // Writes the boxes as a program would, year first, and forgets what that recorded.
    void Boxes(std::string_view day, std::string_view month, std::string_view year) {
        BoxOf(Box::Text3).SetText(year);
        BoxOf(Box::Text2).SetText(month);
        BoxOf(Box::Text1).SetText(day);
        recorder.Clear();
    }
    using ControlTest::Boxes;

    // The user clears a box: selects its whole text and deletes it.
    void UserEmpties(Box box) {
        form.Focus(Site(), box);
        form.Select(Site(), box, 0, static_cast<int32_t>(BoxText(box).size()));
        script::PressKey(form, "Backspace");
        ASSERT_EQ(BoxText(box), "");
        recorder.Clear();
    }
};

// ---- Dia

TEST_F(DateFieldsTest, DayOutsideTheMonthShownIsRefusedWithItsLengthAndStillNotified) {
    for (const int16_t n : {int16_t{31}, int16_t{0}, int16_t{-1}, int16_t{32767}}) {
        SCOPED_TRACE(n);
        recorder.Clear();
        t.SetDia(n);
        EXPECT_EQ(recorder.lines, (Lines{"MsgBox El valor máximo para el día es 30", "PropertyChanged T1.Dia"}));
        EXPECT_EQ(Boxes(), "15|4|1998");
    }
}

TEST_F(DateFieldsTest, DayIsCheckedAgainstTheLengthOfTheMonthAndYearShown) {
    struct Case {
        const char *day, *month, *year;
        int16_t length;
    };
    const Case cases[] = {
        {"15", "4", "1998", 30},
        {"29", "2", "2000", 29},
        {"28", "2", "1999", 28},
        {"1", "2", "1900", 28},
        {"1", "12", "1998", 31},
        {"1", "2", "2004", 29},
        // A month box of 0 is the December before; years of one or two digits take their century.
        {"1", "0", "1998", 31},
        {"1", "2", "0", 29},
        {"1", "2", "99", 28},
        {"1", "2", "4", 29},
        // The last month of the date range has its length too.
        {"1", "12", "9999", 31},
        {"1", "1", "100", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "/" + c.month + "/" + c.year);
        Boxes(c.day, c.month, c.year);
        EXPECT_EQ(t.Dia(), conv::StrictI2(c.day));

        t.SetDia(c.length);
        EXPECT_EQ(BoxText(Box::Text1), std::to_string(c.length));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Dia"});

        recorder.Clear();
        t.SetDia(static_cast<int16_t>(c.length + 1));
        EXPECT_EQ(recorder.lines, (Lines{"MsgBox El valor máximo para el día es " + std::to_string(c.length),
                                         "PropertyChanged T1.Dia"}));
        EXPECT_EQ(BoxText(Box::Text1), std::to_string(c.length));
    }
}

TEST_F(DateFieldsTest, AcceptedDayIsWrittenInTheDigitsOfDigitosDiaMesAndLaidOut) {
    t.SetDigitosDiaMes(Dos);
    recorder.Clear();
    t.SetDia(7);
    EXPECT_EQ(Boxes(), "07|04|1998");
    EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Dia"});
    // Laid out at once: the day box is exactly as wide as its new text.
    EXPECT_EQ(BoxOf(Box::Text1).Width(), 210);
    EXPECT_EQ(Site().Label1().Left(), 15 + 210 + 22.5);
}

// A month box of 0 in year 100 is December of year 99, before the date range.
TEST_F(DateFieldsTest, OnlyAMonthOutsideTheDateRangeHasNoLengthAndTheDayWriteFails) {
    Boxes("15", "0", "100");
    EXPECT_EQ(ErrorNumberOf([&] { t.SetDia(20); }), kInvalidProcedureCall);
    EXPECT_EQ(ErrorNumberOf([&] { t.SetMes(11); }), kInvalidProcedureCall);
    EXPECT_EQ(Boxes(), "15|0|100");
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(DateFieldsTest, DecemberOfTheLastYearTakesItsDaysAndMonths) {
    Boxes("15", "12", "9999");
    t.SetDia(31);
    EXPECT_EQ(Boxes(), "31|12|9999");
    t.SetDia(20);
    t.SetMes(11);
    EXPECT_EQ(Boxes(), "20|11|9999");
    EXPECT_EQ(Messages(), Lines{});
    EXPECT_EQ(Notices(), (Lines{"PropertyChanged T1.Dia", "PropertyChanged T1.Dia", "PropertyChanged T1.Mes"}));
}

// ---- Mes

TEST_F(DateFieldsTest, MonthOutsideOneToTwelveIsRefusedWithoutANotice) {
    for (const int16_t m : {int16_t{0}, int16_t{13}, int16_t{-1}, int16_t{-32768}}) {
        SCOPED_TRACE(m);
        recorder.Clear();
        t.SetMes(m);
        EXPECT_EQ(recorder.lines, Lines{"MsgBox El número de mes no es válido"});
        EXPECT_EQ(Boxes(), "15|4|1998");
    }
}

TEST_F(DateFieldsTest, MonthWriteMeasuresTheDayAgainstTheMonthItReplaces) {
    Show("31/1/1998");
    form.FocusNone();
    recorder.Clear();

    // January has 31 days: accepted, though February has not.
    t.SetMes(2);
    EXPECT_EQ(Boxes(), "31|2|1998");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Mes"});

    // February 1998 has 28: refused, nothing written, the day box given the focus.
    recorder.Clear();
    t.SetMes(3);
    EXPECT_EQ(Messages(), Lines{"MsgBox El día máximo es 28"});
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Boxes(), "31|2|1998");
    EXPECT_EQ(form.Focused().site, &Site());
    EXPECT_EQ(form.Focused().box, Box::Text1);
}

TEST_F(DateFieldsTest, AcceptedMonthIsWrittenInTheDigitsOfDigitosDiaMes) {
    t.SetDigitosDiaMes(Dos);
    recorder.Clear();
    t.SetMes(9);
    EXPECT_EQ(Boxes(), "15|09|1998");
    EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Mes"});
    EXPECT_EQ(BoxOf(Box::Text2).Width(), 210);  // the month box's change handler laid out
}

// ---- Año

TEST_F(DateFieldsTest, YearIsWrittenThroughTheCenturyRuleInTheDigitsOfDigitosAño) {
    struct Case {
        int32_t digits;
        int16_t year;
        const char* shown;
    };
    const Case cases[] = {
        {tvFyyyy, 2005, "2005"}, {tvFyyyy, 5, "2005"}, {tvFyyyy, 98, "1998"}, {tvFyyyy, 29, "2029"},
        {tvFyyyy, 30, "1930"},   {tvFyyyy, 0, "2000"}, {tvFyyyy, 100, "100"}, {tvFyy, 2005, "05"},
        {tvFyy, 1998, "98"},     {tvFyy, 5, "05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " in " + std::to_string(c.digits) + " digits");
        t.SetDigitosAño(c.digits);
        recorder.Clear();
        t.SetAño(c.year);
        EXPECT_EQ(BoxText(Box::Text3), c.shown);
        EXPECT_EQ(t.Año(), conv::StrictI2(c.shown));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Año"});
    }
}

TEST_F(DateFieldsTest, YearOutsideTheCalendarReachesTheYearBoxWhichRestoresItsLastYear) {
    t.SetAño(2005);
    for (const int16_t year : {int16_t{-5}, int16_t{10000}, int16_t{-32768}}) {
        SCOPED_TRACE(year);
        recorder.Clear();
        t.SetAño(year);
        // "1/1/-5" is no date and comes back unformatted; the year box refuses it.
        EXPECT_EQ(Messages(), Lines{"MsgBox Año no válido"});
        EXPECT_EQ(BoxText(Box::Text3), "2005");
        EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Año"});
    }
}

// ---- Digit settings

TEST_F(DateFieldsTest, DigitosDiaMesReappliesDayMonthAndYearInThatOrder) {
    Show("5/3/1998");
    t.SetDigitosDiaMes(Dos);
    EXPECT_EQ(t.DigitosDiaMes(), Dos);
    EXPECT_EQ(Boxes(), "05|03|1998");
    EXPECT_EQ(Notices(), (Lines{"PropertyChanged T1.Dia", "PropertyChanged T1.Mes", "PropertyChanged T1.Año",
                                "PropertyChanged T1.DigitosDiaMes"}));
    EXPECT_TRUE(Messages().empty());

    for (const int32_t k : {3, 0, -1}) {
        SCOPED_TRACE(k);
        recorder.Clear();
        t.SetDigitosDiaMes(k);
        EXPECT_EQ(t.DigitosDiaMes(), Dos);
        EXPECT_EQ(Boxes(), "05|03|1998");
        EXPECT_TRUE(recorder.lines.empty());
    }

    recorder.Clear();
    t.SetDigitosDiaMes(Uno);
    EXPECT_EQ(Boxes(), "5|3|1998");
    EXPECT_EQ(Notices().size(), 4u);
}

TEST_F(DateFieldsTest, DigitosAñoReappliesYearMonthAndDayAndWidensByTheCenturyRule) {
    struct Case {
        const char *date, *twoDigits, *backToFour;
    };
    // The two-digit year forgets its century: the window brings it back, not the box.
    const Case cases[] = {
        {"15/4/1998", "98", "1998"}, {"15/4/2005", "05", "2005"}, {"15/4/1930", "30", "1930"},
        {"15/4/1929", "29", "2029"}, {"15/4/2030", "30", "1930"}, {"1/1/100", "00", "2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        t.SetDigitosAño(tvFyyyy);
        Show(c.date);

        t.SetDigitosAño(tvFyy);
        EXPECT_EQ(BoxText(Box::Text3), c.twoDigits);
        EXPECT_EQ(t.Año(), conv::StrictI2(c.twoDigits));
        EXPECT_EQ(Notices(), (Lines{"PropertyChanged T1.Año", "PropertyChanged T1.Mes", "PropertyChanged T1.Dia",
                                    "PropertyChanged T1.DigitosAño"}));

        recorder.Clear();
        t.SetDigitosAño(tvFyyyy);
        EXPECT_EQ(BoxText(Box::Text3), c.backToFour);
        EXPECT_TRUE(Messages().empty());
    }
    recorder.Clear();
    for (const int32_t k : {3, 1, 0}) t.SetDigitosAño(k);
    EXPECT_EQ(t.DigitosAño(), tvFyyyy);
    EXPECT_TRUE(recorder.lines.empty());
}

// ---- Formato

TEST_F(DateFieldsTest, FormatoOrdersTheBoxesOnScreenAndInTheTextOnlyForItsTwoValues) {
    struct Case {
        int32_t formato;
        const char* text;
        Box first;
    };
    // 2 and -1 are stored but keep the order that stood before them.
    const Case cases[] = {{tvAmericano, "4/15/1998", Box::Text2},
                          {2, "4/15/1998", Box::Text2},
                          {tvEspañol, "15/4/1998", Box::Text1},
                          {-1, "15/4/1998", Box::Text1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formato);
        recorder.Clear();
        t.SetFormato(c.formato);
        EXPECT_EQ(t.Formato(), c.formato);
        EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Formato"});
        EXPECT_EQ(t.Text(), c.text);
        EXPECT_EQ(BoxOf(c.first).Left(), 15);
        // The boxes keep their roles.
        EXPECT_EQ(t.Dia(), 15);
        EXPECT_EQ(t.Mes(), 4);
        EXPECT_EQ(Boxes(), "15|4|1998");
    }
}

TEST_F(DateFieldsTest, FormatoOutsideItsValuesOnAControlWithoutAnOrderGivesDayMonthYear) {
    headless::HeadlessSite& site = form.AddSite("T2");
    const auto fresh = std::make_unique<Tarvik>(site);
    EXPECT_EQ(ErrorNumberOf([&] { (void)fresh->Text(); }), kObjectVariableNotSet);

    fresh->SetFormato(7);
    EXPECT_EQ(fresh->Formato(), 7);
    EXPECT_EQ(fresh->Text(), "1/1/1998");  // the design texts, day first
    EXPECT_EQ(site.Text1().Left(), 15);
}

// ---- Separador

TEST_F(DateFieldsTest, SeparadorKeepsOneCharacterOnBothLabelsAndOnlyOnScreen) {
    struct Case {
        const char *written, *kept;
        float width;
    };
    const Case cases[] = {
        {"-+", "-", 60}, {"·x", "·", 105}, {"😀/", "😀", 105}, {"", "/", 60}, {" ", " ", 45}, {".", ".", 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        recorder.Clear();
        t.SetSeparador(c.written);
        EXPECT_EQ(t.Separador(), c.kept);
        EXPECT_EQ(Site().Label1().Caption(), c.kept);
        EXPECT_EQ(Site().Label2().Caption(), c.kept);
        EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Separador"});
        // Laid out with the new caption: the month box follows the label and half a space.
        EXPECT_EQ(Site().Label1().Width(), c.width);
        EXPECT_EQ(BoxOf(Box::Text2).Left(), Site().Label1().Left() + c.width + 22.5);
        EXPECT_EQ(t.Text(), "15/4/1998");
    }
}

// ---- Boxes that hold no number

TEST_F(DateFieldsTest, EmptiedDayBoxFailsEveryReadOfTheDayButNotTheMonthRangeCheck) {
    UserEmpties(Box::Text1);

    EXPECT_EQ(ErrorNumberOf([&] { (void)t.Dia(); }), kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([&] { (void)t.SQL(); }), kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([&] { (void)t.Crystal(); }), kTypeMismatch);
    for (int16_t m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(ErrorNumberOf([&] { t.SetMes(m); }), kTypeMismatch);
    }
    EXPECT_EQ(BoxText(Box::Text2), "4");
    EXPECT_TRUE(recorder.lines.empty());

    // The range comes first, so 13 still shows its message.
    EXPECT_EQ(ErrorNumberOf([&] { t.SetMes(13); }), 0);
    EXPECT_EQ(Messages(), Lines{"MsgBox El número de mes no es válido"});

    // Month and year are numbers: the day can be written again.
    recorder.Clear();
    t.SetDia(5);
    EXPECT_EQ(Boxes(), "5|4|1998");
    EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Dia"});
}

TEST_F(DateFieldsTest, DayWriteMeasuresTheMonthBeforeTouchingAnything) {
    for (const Box box : {Box::Text2, Box::Text3}) {
        SCOPED_TRACE(box == Box::Text2 ? "month emptied" : "year emptied");
        Boxes("15", "4", "1998");
        BoxOf(box).SetText("");
        recorder.Clear();
        EXPECT_EQ(ErrorNumberOf([&] { t.SetDia(5); }), kTypeMismatch);
        EXPECT_EQ(BoxText(Box::Text1), "15");
        EXPECT_TRUE(recorder.lines.empty());
    }
}

TEST_F(DateFieldsTest, DigitWriteThatMeetsABoxWithoutANumberKeepsWhatItDidBefore) {
    UserEmpties(Box::Text1);
    // Year first: it is re-applied and announced before the month write reads the day.
    EXPECT_EQ(ErrorNumberOf([&] { t.SetDigitosAño(tvFyy); }), kTypeMismatch);
    EXPECT_EQ(t.DigitosAño(), tvFyy);
    EXPECT_EQ(Boxes(), "|4|98");
    EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Año"});

    // Day first: nothing re-applied, nothing announced, but the setting is stored.
    recorder.Clear();
    EXPECT_EQ(ErrorNumberOf([&] { t.SetDigitosDiaMes(Dos); }), kTypeMismatch);
    EXPECT_EQ(t.DigitosDiaMes(), Dos);
    EXPECT_EQ(Boxes(), "|4|98");
    EXPECT_TRUE(Notices().empty());
}

}  // namespace
}  // namespace tarvik::testing
