// The checks a user meets while typing into the boxes and when a box or the
// whole control loses the focus, seen as a host sees them: messages, box
// texts, where the focus ends up, Change events and the layout that follows.
//
// A freshly placed control shows 15/4/1998 and has remembered day 15 and
// month 4; its year box already held "1998" from the design, so no year has
// been remembered yet.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

using RememberedField = int16_t Tarvik::Remembered::*;

constexpr headless::Twips kDigit = 105;  // a digit of the default font

class TypingValidationTest : public ControlTest {
protected:
    // No handler may let an error out, whatever the user does.
    void TearDown() override { EXPECT_EQ(recorder.Only("Unhandled"), Lines{}); }

    // Clicks into a box and types; with SelFocus on, what is typed replaces its text.
    void TypeInto(Box box, std::string_view text) {
        Into(box);
        form.Type(text);
    }
    void Empty(Box box) {
        Into(box);
        script::PressKey(form, "Backspace");
    }
    // A paste: the box's text written by program, the focus left where it is.
    void Paste(Box box, std::string_view text) { BoxOf(box).SetText(text); }

    int ChangesSince(size_t mark) const { return static_cast<int>(Since(mark, "Event T1.Change").size()); }

    headless::Twips WidthOf(Box box) { return BoxOf(box).Width(); }
    // Where the layout put the boxes and separators.
    std::vector<headless::Twips> Geometry() {
        const script::ControlView v = View(Site());
        return {v.text1.left,  v.text1.width, v.text2.left,  v.text2.width,   v.text3.left,
                v.text3.width, v.label1.left, v.label2.left, v.picture1.width};
    }
};

// ---- The typing test

struct NothingCase {
    std::string label;
    Box box;
    std::string typed;  // empty: the box is emptied with Backspace
};
std::ostream& operator<<(std::ostream& os, const NothingCase& c) { return os << c.label; }

class TypingZerosTest : public TypingValidationTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(TypingZerosTest, GiveNoMessageRememberNothingRaiseNoChangeAndDoNotLayOut) {
    const NothingCase& c = GetParam();
    Tarvik& t = Place();
    Into(c.box);
    const auto geometry = Geometry();
    const auto remembered = t.RememberedValues();
    const size_t mark = Mark();

    if (c.typed.empty()) {
        script::PressKey(form, "Backspace");
    } else {
        form.Type(c.typed);
    }

    EXPECT_EQ(BoxText(c.box), c.typed);
    EXPECT_EQ(Since(mark, "MsgBox"), Lines{});
    EXPECT_EQ(Since(mark, "DataChanged"), Lines{}) << "Text was read";
    EXPECT_EQ(ChangesSince(mark), 0);
    EXPECT_EQ(Geometry(), geometry) << "laid out";
    const auto after = t.RememberedValues();
    EXPECT_EQ(after.LastValidDay, remembered.LastValidDay);
    EXPECT_EQ(after.LastValidMonth, remembered.LastValidMonth);
    EXPECT_EQ(after.LastValidYear, remembered.LastValidYear);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBox, TypingZerosTest,
    ::testing::Values(NothingCase{"DayZero", Box::Text1, "0"}, NothingCase{"DayZeroZero", Box::Text1, "00"},
                      NothingCase{"DayEmptied", Box::Text1, ""}, NothingCase{"MonthZero", Box::Text2, "0"},
                      NothingCase{"MonthZeroZero", Box::Text2, "00"}, NothingCase{"MonthEmptied", Box::Text2, ""},
                      NothingCase{"YearZero", Box::Text3, "0"}, NothingCase{"YearFourZeros", Box::Text3, "0000"},
                      NothingCase{"YearEmptied", Box::Text3, ""}),
    [](const auto& info) { return info.param.label; });

struct FortyFiveCase {
    std::string label;
    std::string monthPasted;  // written into the month box first, if any
    int16_t rememberedAfterFour;
    std::string shownAfterFortyFive;
};
std::ostream& operator<<(std::ostream& os, const FortyFiveCase& c) { return os << c.label; }

class TypingFortyFiveTest : public TypingValidationTest, public ::testing::WithParamInterface<FortyFiveCase> {};

// "45" goes back to the last day that formed a valid date: 4 itself when it did.
TEST_P(TypingFortyFiveTest, RestoresTheLastDayThatFormedADate) {
    const FortyFiveCase& c = GetParam();
    Tarvik& t = Place();
    Into(Box::Text1);
    if (!c.monthPasted.empty()) Paste(Box::Text2, c.monthPasted);

    size_t mark = Mark();
    form.Type("4");
    EXPECT_EQ(BoxText(Box::Text1), "4");
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(t.RememberedValues().LastValidDay, c.rememberedAfterFour);
    EXPECT_EQ(ChangesSince(mark), 1) << "the host learns of the day typed, date or not";
    EXPECT_EQ(WidthOf(Box::Text1), kDigit) << "laid out";

    mark = Mark();
    form.Type("5");
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox El día no es válido"});
    EXPECT_EQ(BoxText(Box::Text1), c.shownAfterFortyFive);
    EXPECT_EQ(t.RememberedValues().LastValidDay, c.rememberedAfterFour);
    EXPECT_EQ(WidthOf(Box::Text1), kDigit * static_cast<float>(c.shownAfterFortyFive.size()));
}

INSTANTIATE_TEST_SUITE_P(DayFour, TypingFortyFiveTest,
                         ::testing::Values(FortyFiveCase{"FormsADate", "", 4, "4"},
                                           // Month 0 makes 4/0/1998, which is no date: 4 is shown but not remembered.
                                           FortyFiveCase{"FormsNoDate", "0", 15, "15"}),
                         [](const auto& info) { return info.param.label; });

TEST_F(TypingValidationTest, ThirtyFebruaryIsShownThenReportedByTheMonthAndByTheControl) {
    Tarvik& t = Place();
    t.SetMes(2);

    size_t mark = Mark();
    TypeInto(Box::Text1, "30");
    EXPECT_EQ(BoxText(Box::Text1), "30");
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(t.RememberedValues().LastValidDay, 3) << "30 formed no date";

    mark = Mark();
    Into(Box::Text2);  // the day's own leaving test lets 30 pass
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(Focus(), "Text2");

    mark = Mark();
    Into(Box::Text3);
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox El valor máximo para el día es 28"});
    EXPECT_EQ(Focus(), "Text1");
    EXPECT_EQ(Boxes(), "30|2|1998");

    mark = Mark();
    form.FocusNone();
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox La fecha no es válida"});
    EXPECT_EQ(Focus(), "Text1");
    EXPECT_EQ(Boxes(), "30|2|1998") << "nothing is rewritten to make the date valid";
}

// Watches each Text read of a month restore: a layout between two reads puts
// back the width that the previous read spoiled.
class LayoutProbe : public headless::Observer {
public:
    explicit LayoutProbe(platform::TextBox& box) : box_(box) {}
    void OnDataChanged(std::string_view) override {
        widthsSeen.push_back(box_.Width());
        box_.SetWidth(1);
    }
    void OnMsgBox(std::string_view, std::string_view text) override { messages.emplace_back(text); }
    void OnUnhandled(std::string_view, std::string_view handler, const Error&) override {
        unhandled.emplace_back(handler);
    }
    std::vector<headless::Twips> widthsSeen;
    Lines messages, unhandled;

private:
    platform::TextBox& box_;
};

TEST_F(TypingValidationTest, ThirteenInTheMonthRestoresTheRememberedMonthAndLaysOutTwice) {
    Tarvik& t = Place();
    TypeInto(Box::Text2, "1");
    ASSERT_EQ(t.RememberedValues().LastValidMonth, 1);

    LayoutProbe probe(BoxOf(Box::Text2));
    form.SetObserver(&probe);
    form.Type("3");
    form.SetObserver(&recorder);

    EXPECT_EQ(probe.messages, Lines{"Número de mes no válido"});
    EXPECT_EQ(probe.unhandled, Lines{});
    EXPECT_EQ(BoxText(Box::Text2), "1");
    EXPECT_EQ(t.RememberedValues().LastValidMonth, 1);
    // One read in the nested run of the restore, one when the outer run goes on.
    ASSERT_EQ(probe.widthsSeen.size(), 2u);
    EXPECT_EQ(probe.widthsSeen[1], kDigit) << "no layout in the nested run";
    EXPECT_EQ(WidthOf(Box::Text2), kDigit) << "no layout at the end of the outer run";
}

// ---- The leaving tests

struct EmptiedMonthCase {
    std::string label;
    int32_t digitosDiaMes;
    std::string rewritten;
};
std::ostream& operator<<(std::ostream& os, const EmptiedMonthCase& c) { return os << c.label; }

class TypingEmptiedMonthTest : public TypingValidationTest, public ::testing::WithParamInterface<EmptiedMonthCase> {};

TEST_P(TypingEmptiedMonthTest, IsRewrittenAsZeroThenRefusedWithTheFocusBack) {
    const EmptiedMonthCase& c = GetParam();
    Tarvik& t = Place();
    t.SetDigitosDiaMes(c.digitosDiaMes);
    Empty(Box::Text2);

    const size_t mark = Mark();
    Into(Box::Text3);
    // The rewrite's own change handler stops at the zero: one message only.
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox El número de mes no es válido"});
    EXPECT_EQ(BoxText(Box::Text2), c.rewritten);
    EXPECT_EQ(Focus(), "Text2");
}

INSTANTIATE_TEST_SUITE_P(Digits, TypingEmptiedMonthTest,
                         ::testing::Values(EmptiedMonthCase{"Uno", Uno, "0"}, EmptiedMonthCase{"Dos", Dos, "00"}),
                         [](const auto& info) { return info.param.label; });

struct RewriteCase {
    std::string label;
    int32_t digitosDiaMes, digitosAño;
    Box box;
    std::string typed;
    std::string rewritten;
    RememberedField remembered;
    int16_t rememberedValue;
};
std::ostream& operator<<(std::ostream& os, const RewriteCase& c) { return os << c.label; }

class TypingRewriteTest : public TypingValidationTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(TypingRewriteTest, WritesThePartInItsStandardDigitsAndLaysOut) {
    const RewriteCase& c = GetParam();
    Tarvik& t = Place();
    t.SetDigitosDiaMes(c.digitosDiaMes);
    t.SetDigitosAño(c.digitosAño);
    TypeInto(c.box, c.typed);
    ASSERT_EQ(BoxText(c.box), c.typed);

    const size_t mark = Mark();
    const Box next = c.box == Box::Text1 ? Box::Text2 : Box::Text1;
    Into(next);

    EXPECT_EQ(BoxText(c.box), c.rewritten);
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(Focus(), BoxName(next));
    EXPECT_EQ(t.RememberedValues().*c.remembered, c.rememberedValue);
    EXPECT_EQ(WidthOf(c.box), kDigit * static_cast<float>(c.rewritten.size())) << "laid out";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPart, TypingRewriteTest,
    ::testing::Values(
        RewriteCase{"DayUnderDos", Dos, tvFyyyy, Box::Text1, "7", "07", &Tarvik::Remembered::LastValidDay, 7},
        RewriteCase{"DayUnderUno", Uno, tvFyyyy, Box::Text1, "07", "7", &Tarvik::Remembered::LastValidDay, 7},
        RewriteCase{"MonthUnderDos", Dos, tvFyyyy, Box::Text2, "3", "03", &Tarvik::Remembered::LastValidMonth, 3},
        RewriteCase{"MonthUnderUno", Uno, tvFyyyy, Box::Text2, "03", "3", &Tarvik::Remembered::LastValidMonth, 3},
        RewriteCase{"YearWidened", Uno, tvFyyyy, Box::Text3, "98", "1998", &Tarvik::Remembered::LastValidYear, 1998},
        // The change handler that the rewrite runs remembers the year as the number shown.
        RewriteCase{"YearNarrowed", Uno, tvFyy, Box::Text3, "2004", "04", &Tarvik::Remembered::LastValidYear, 4}),
    [](const auto& info) { return info.param.label; });

TEST_F(TypingValidationTest, ADayOfZeroIsReportedByTheMonthWithTheMaximumDay) {
    Place();
    Into(Box::Text2);
    Paste(Box::Text1, "0");

    const size_t mark = Mark();
    Into(Box::Text3);
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox El valor máximo para el día es 30"});
    EXPECT_EQ(Focus(), "Text1");
    EXPECT_EQ(BoxText(Box::Text1), "0");
}

struct BadDayCase {
    std::string label;
    std::string typed;   // typed over the day
    std::string pasted;  // or written into it by program
    std::string shown;
};
std::ostream& operator<<(std::ostream& os, const BadDayCase& c) { return os << c.label; }

class TypingBadDayTest : public TypingValidationTest, public ::testing::WithParamInterface<BadDayCase> {};

TEST_P(TypingBadDayTest, KeepsItsTextAndTheFocus) {
    const BadDayCase& c = GetParam();
    Place();
    Into(Box::Text1);
    if (c.pasted.empty()) {
        if (c.typed.empty()) script::PressKey(form, "Backspace");
        form.Type(c.typed);
    } else {
        Paste(Box::Text1, c.pasted);
    }
    ASSERT_EQ(BoxText(Box::Text1), c.shown);

    const size_t mark = Mark();
    Into(Box::Text2);
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox El día no es válido"});
    EXPECT_EQ(Focus(), "Text1");
    EXPECT_EQ(BoxText(Box::Text1), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, TypingBadDayTest,
                         ::testing::Values(BadDayCase{"ZeroZero", "00", "", "00"}, BadDayCase{"Emptied", "", "", ""},
                                           BadDayCase{"PastedLetters", "", "ab", "ab"}),
                         [](const auto& info) { return info.param.label; });

TEST_F(TypingValidationTest, AnEmptiedYearLeftBecomesTheCurrentYear) {
    Tarvik& t = Place();
    t.SetAño(2005);
    Empty(Box::Text3);

    size_t mark = Mark();
    Into(Box::Text1);
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(BoxText(Box::Text3), "1998") << "1/1/ reads as 1 January of this year";
    EXPECT_EQ(t.RememberedValues().LastValidYear, 1998);
    EXPECT_EQ(WidthOf(Box::Text3), 4 * kDigit);
    EXPECT_EQ(Focus(), "Text1");

    mark = Mark();
    form.FocusNone();
    EXPECT_EQ(MessagesSince(mark), Lines{});
}

// "1/1/ 0000" is no date, so the rewrite hands the text back as it is, and the
// year's change handler refuses it as no number.
TEST_F(TypingValidationTest, AYearOfFourZerosIsLeftAloneWhileTypedAndRefusedWhenLeft) {
    Tarvik& t = Place();
    TypeInto(Box::Text3, "1999");
    form.Select(Site(), Box::Text3, 0, 4);
    form.Type("0000");
    EXPECT_EQ(BoxText(Box::Text3), "0000");
    EXPECT_EQ(t.RememberedValues().LastValidYear, 1999);

    const size_t mark = Mark();
    Into(Box::Text1);
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox Año no válido"});
    EXPECT_EQ(BoxText(Box::Text3), "1999");
    EXPECT_EQ(Focus(), "Text1");
}

// A year of three or four digits before year 100 is no year, whatever DigitosAño:
// "1/1/ 0012" must not be read year-first as 12 January 2001.
TEST_F(TypingValidationTest, AYearBeforeTheRangeInThreeOrFourDigitsIsRefusedWhenLeft) {
    const struct {
        const char* typed;
        const char* restored;  // the year remembered while it was typed
    } cases[] = {{"0012", "12"}, {"024", "24"}, {"0004", "4"}};
    int n = 0;
    for (const int32_t digits : {tvFyy, tvFyyyy}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(digits) + " digits, " + c.typed);
            const std::string name = "T" + std::to_string(++n);
            Place(name).SetDigitosAño(digits);
            form.Focus(Site(name), Box::Text3);
            form.Type(c.typed);
            const size_t mark = Mark();
            form.Focus(Site(name), Box::Text1);
            EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox Año no válido"});
            EXPECT_EQ(BoxText(Box::Text3, name), c.restored);
        }
    }
}

// With a two-digit year a day the month lacks is still no date: 31 April 2005
// must not pass as 5 April 2031.
TEST_F(TypingValidationTest, ADayTheMonthLacksUnderATwoDigitYearIsShownNotRememberedAndReported) {
    Tarvik& t = Place();
    t.SetDigitosAño(tvFyy);
    t.SetAño(5);
    ASSERT_EQ(Boxes(), "15|4|05");
    TypeInto(Box::Text1, "31");
    EXPECT_EQ(BoxText(Box::Text1), "31");
    EXPECT_EQ(t.RememberedValues().LastValidDay, 3);
    EXPECT_EQ(ErrorNumberOf([&] { (void)t.DText(); }), kTypeMismatch);

    const size_t mark = Mark();
    form.FocusNone();
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox La fecha no es válida"});
    EXPECT_EQ(Focus(), "Text1");
}

TEST_F(TypingValidationTest, AYearBoxThatIsNoNumberStopsTheMonthSilentlyAndTheControlReportsIt) {
    Place();
    Into(Box::Text2);
    Paste(Box::Text3, "abc");  // no number leniently either: its change handler lets it be

    size_t mark = Mark();
    Into(Box::Text1);
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(Focus(), "Text1");

    mark = Mark();
    form.FocusNone();
    EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox La fecha no es válida"});
    EXPECT_EQ(Focus(), "Text1");
}

// ---- Texts that are no number, and the remembered values

TEST_F(TypingValidationTest, PastedTextsThatAreNoNumberAreRefusedLikeValuesOutOfRange) {
    struct Case {
        Box box;
        std::string pasted;
        std::string message;
        std::string restored;
    };
    // No year was remembered yet: its restore writes "0", which its handler lets be.
    const Case cases[] = {
        {Box::Text1, "12ab", "MsgBox El día no es válido", "15"},
        {Box::Text2, "1x", "MsgBox Número de mes no válido", "4"},
        {Box::Text3, "19 8", "MsgBox Año no válido", "0"},
    };
    Tarvik& t = Place();
    for (const Case& c : cases) {
        SCOPED_TRACE(BoxName(c.box) + " " + c.pasted);
        const size_t mark = Mark();
        Paste(c.box, c.pasted);
        EXPECT_EQ(MessagesSince(mark), Lines{c.message});
        EXPECT_EQ(BoxText(c.box), c.restored);
    }
    const auto r = t.RememberedValues();
    EXPECT_EQ(r.LastValidDay, 15);
    EXPECT_EQ(r.LastValidMonth, 4);
    EXPECT_EQ(r.LastValidYear, 0);
}

TEST_F(TypingValidationTest, AnAñoWriteBeyondTheYearRangeIsRefusedByTheYearBox) {
    Tarvik& t = Place();
    TypeInto(Box::Text3, "2001");
    for (const int16_t year : {int16_t{10000}, int16_t{-5}}) {
        SCOPED_TRACE(year);
        const size_t mark = Mark();
        t.SetAño(year);
        EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox Año no válido"});
        EXPECT_EQ(BoxText(Box::Text3), "2001");
    }
}

TEST_F(TypingValidationTest, APastedDayRefusedAndLeftLeavesTheControlWorking) {
    Tarvik& t = Place();
    Into(Box::Text1);
    Paste(Box::Text1, "12ab");
    EXPECT_EQ(BoxText(Box::Text1), "15");

    const size_t mark = Mark();
    Into(Box::Text2);
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(Focus(), "Text2");
    EXPECT_EQ(t.Text(), "15/4/1998");
}

TEST_F(TypingValidationTest, EachControlRestoresItsOwnRememberedDay) {
    Place("T1");
    Place("T2");
    Paste(Box::Text1, "7");
    BoxOf(Box::Text1, "T2").SetText("9");
    BoxOf(Box::Text1, "T2").SetText("45");
    Paste(Box::Text1, "45");
    EXPECT_EQ(BoxText(Box::Text1, "T1"), "7");
    EXPECT_EQ(BoxText(Box::Text1, "T2"), "9");
}

struct HostDayCase {
    std::string label;
    std::string hostWrites;  // into the day box, from the host's first Change handler
    int16_t remembered;
    int changes;
};
std::ostream& operator<<(std::ostream& os, const HostDayCase& c) { return os << c.label; }

class TypingHostDayTest : public TypingValidationTest, public ::testing::WithParamInterface<HostDayCase> {};

// The day remembered is the one the box holds once the host's handler has run;
// a day that the host left out of range is not remembered, and the second read
// tells the host of the date it made.
TEST_P(TypingHostDayTest, TheDayIsReadAgainAfterTheHostsChangeHandler) {
    const HostDayCase& c = GetParam();
    Tarvik& t = Place();
    Into(Box::Text1);
    bool first = true;
    onChange = [&] {
        if (!std::exchange(first, false)) return;
        BoxOf(Box::Text1).SetText(c.hostWrites);
    };

    const size_t mark = Mark();
    form.Type("4");
    EXPECT_EQ(BoxText(Box::Text1), c.hostWrites);
    EXPECT_EQ(t.RememberedValues().LastValidDay, c.remembered);
    EXPECT_EQ(ChangesSince(mark), c.changes);
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(t.RememberedValues().LastText, t.Text());
}

INSTANTIATE_TEST_SUITE_P(Writes, TypingHostDayTest,
                         ::testing::Values(HostDayCase{"InRange", "20", 20, 2}, HostDayCase{"Zero", "0", 15, 2},
                                           HostDayCase{"Emptied", "", 15, 2}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace tarvik::testing
