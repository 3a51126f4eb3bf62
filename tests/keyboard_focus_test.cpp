// The keyboard and the focus as a user and a host meet them: which keys reach
// the boxes, the key events the host receives with their arguments, the arrow
// keys between the boxes in the order shown, selection on entry and the first
// hand-over of the focus from the control to its first box.
//
// A freshly placed control shows 15/4/1998 in day-month-year order, with
// SelFocus on.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <tarvik/platform/bag/property_bag.hpp>
#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

// No real caret position is negative, so -1 cannot be mistaken for one; 0 stays free to mean the
// start of the text.
constexpr int32_t kAtEnd = -1;

// The parameterised suites below derive from this class too, so the check in TearDown also runs
// after each of their cases. A test whose own expectations hold still fails if the recorder has an
// "Unhandled" line.
class KeyboardFocusTest : public ControlTest {
protected:
    // No handler may let an error out, whatever the user does.
    void TearDown() override { EXPECT_EQ(recorder.Only("Unhandled"), Lines{}); }

    // Places the caret in the focused box; kAtEnd: after its last character.
    void Caret(Box box, int32_t at) {
        // The length is read at the moment of the call, so a test must put its text into the box
        // first and place the caret afterwards. With "15" in the box kAtEnd becomes 2; in an empty
        // box it becomes 0, which is the start as well.
        const auto length = static_cast<int32_t>(BoxText(box).size());
        form.Select(Site(), box, at == kAtEnd ? length : at);
    }

    // Returns start and length in that order. A length of 0 is a bare caret: (2, 0) is the caret
    // behind "15", while (0, 2) is the whole of "15" selected.
    std::pair<int32_t, int32_t> Selection(Box box) {
        const platform::TextBox& b = BoxOf(box);
        return {b.SelStart(), b.SelLength()};
    }
};

// Builds the text the recorder is expected to hold for a key event, so KeyLine("KeyDown", 53, 0)
// is "Event T1.KeyDown KeyCode=53 Shift=0". The control name T1 is fixed, so it does not fit a
// control placed under another name.
std::string KeyLine(std::string_view event, int code, int shift) {
    return "Event T1." + std::string(event) + " KeyCode=" + std::to_string(code) + " Shift=" + std::to_string(shift);
}

// ---- The road of a keystroke

TEST_F(KeyboardFocusTest, TheDigitFiveIntoAnEmptyDayBoxTakesTheWholeRoad) {
    Tarvik& t = Place();
    t.SetMes(3);
    Into(Box::Text1);
    script::PressKey(form, "Backspace");
    ASSERT_EQ(Boxes(), "|3|1998");

    const size_t mark = Mark();
    form.Type("5");

    EXPECT_EQ(Since(mark), (Lines{
                               KeyLine("KeyDown", 53, 0),
                               "Event T1.KeyPress KeyAscii=53",
                               "DataChanged T1",
                               "Event T1.Change",
                               "DataChanged T1",  // the second read: the date is unchanged, no Change
                               KeyLine("KeyUp", 53, 0),
                           }));
    EXPECT_EQ(t.RememberedValues().LastValidDay, 5);
    EXPECT_EQ(t.RememberedValues().LastText, "5/3/1998");
    EXPECT_EQ(BoxOf(Box::Text1).Width(), 105) << "the day box was sized to its text";
    EXPECT_EQ(Selection(Box::Text1), std::make_pair(1, 0));
}

// ---- The key filter and the key events

TEST_F(KeyboardFocusTest, KeysOtherThanDigitsAndBackspaceAreCancelledWithNoKeyPress) {
    struct Key {
        std::string typed;  // a character typed, or else
        std::string named;  // a named key
        int code, shift;
    };
    const Key keys[] = {
        {"a", "", 65, 0},  {"Z", "", 90, 1},     {" ", "", 32, 0},   {"-", "", 189, 0}, {"/", "", 191, 0},
        {".", "", 190, 0}, {"", "Enter", 13, 0}, {"", "Esc", 27, 0}, {"", "Tab", 9, 0},
    };
    Place();
    for (const Box box : {Box::Text1, Box::Text2, Box::Text3}) {
        Into(box);
        for (const Key& k : keys) {
            SCOPED_TRACE(BoxName(box) + " " + k.typed + k.named);
            const std::string before = Boxes();
            const auto selection = Selection(box);
            const size_t mark = Mark();
            if (k.named.empty()) {
                form.Type(k.typed);
            } else {
                script::PressKey(form, k.named);
            }
            EXPECT_EQ(Since(mark), (Lines{KeyLine("KeyDown", k.code, k.shift), KeyLine("KeyUp", k.code, k.shift)}));
            EXPECT_EQ(Boxes(), before);
            EXPECT_EQ(Selection(box), selection);
        }
    }
}

// The parameter is the value the host's handler writes into its KeyPress argument.
class KeyboardHostKeyPressTest : public KeyboardFocusTest, public ::testing::WithParamInterface<int16_t> {};

// The host's KeyPress gets a copy of the character: whatever it writes there.
TEST_P(KeyboardHostKeyPressTest, ADigitAndABackspaceArriveUnchanged) {
    const int16_t hostWrites = GetParam();
    Place();
    onKeyPress = [&](int16_t& keyAscii) { keyAscii = hostWrites; };
    Into(Box::Text1);

    size_t mark = Mark();
    form.Type("7");
    EXPECT_EQ(Since(mark, "Event T1.KeyPress"), Lines{"Event T1.KeyPress KeyAscii=55"});
    EXPECT_EQ(BoxText(Box::Text1), "7");

    mark = Mark();
    script::PressKey(form, "Backspace");
    EXPECT_EQ(Since(mark, "Event T1.KeyPress"), Lines{"Event T1.KeyPress KeyAscii=8"});
    EXPECT_EQ(BoxText(Box::Text1), "");
}

// The names use the numeric value, so '9' gives KeyAscii57 and 'a' gives KeyAscii97. Googletest
// needs a distinct name for each case.
INSTANTIATE_TEST_SUITE_P(HostWrites, KeyboardHostKeyPressTest,
                         ::testing::Values(int16_t{0}, int16_t{'9'}, int16_t{'a'}),
                         [](const auto& info) { return "KeyAscii" + std::to_string(info.param); });

TEST_F(KeyboardFocusTest, EveryOtherKeyIsPassedToTheHostWithItsShift) {
    struct Key {
        std::string name;
        int16_t shift;
        int code;
    };
    const Key keys[] = {{"Left", 1, 37}, {"Right", 2, 39}, {"Up", 4, 38}, {"Down", 3, 40},
                        {"Home", 0, 36}, {"End", 0, 35},   {"F1", 0, 112}};
    Place();
    Into(Box::Text3);
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        form.Select(Site(), Box::Text3, 2);  // in mid-text no arrow moves the focus
        const size_t mark = Mark();
        script::PressKey(form, k.name, k.shift);
        EXPECT_EQ(Since(mark), (Lines{KeyLine("KeyDown", k.code, k.shift), KeyLine("KeyUp", k.code, k.shift)}));
    }
}

TEST_F(KeyboardFocusTest, AKeyCodeTheHostChangesInKeyDownIsWhatTheBoxSees) {
    Place();
    // Right at the start of the month box does nothing; turned into Left it moves to the day.
    onKeyDown = [](int16_t& keyCode, int16_t&) {
        if (keyCode == 39) keyCode = 37;
    };
    Into(Box::Text2);
    form.Select(Site(), Box::Text2, 0);
    script::PressKey(form, "Right");
    EXPECT_EQ(Focus(), "Text1");

    // Right at the end of the day box moves to the month; cancelled, it moves nothing.
    onKeyDown = [](int16_t& keyCode, int16_t&) { keyCode = 0; };
    form.Select(Site(), Box::Text1, 2);
    script::PressKey(form, "Right");
    EXPECT_EQ(Focus(), "Text1");
    EXPECT_EQ(Selection(Box::Text1), std::make_pair(2, 0));
}

// ---- Arrows between the boxes

struct ArrowCase {
    // Used as the last part of the test's name and as its printed form, so each label must be
    // unique and made of letters, digits and underscores.
    std::string label;
    // A list rather than one value, because the result of Formato 2 depends on the order that was
    // in force before it.
    std::vector<int32_t> formatos;  // written in turn after placing
    Box box;
    std::string key;
    int32_t caret;
    std::string focusAfter;
};
// Googletest prints a parameter through this operator; without it a failure would show the struct
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const ArrowCase& c) { return os << c.label; }

class KeyboardArrowTest : public KeyboardFocusTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(KeyboardArrowTest, MovesByTheOrderShown) {
    const ArrowCase& c = GetParam();
    Tarvik& t = Place();
    t.SetSelFocus(kFalse);
    for (const int32_t f : c.formatos) t.SetFormato(f);
    Into(c.box);
    Caret(c.box, c.caret);

    const size_t mark = Mark();
    script::PressKey(form, c.key);
    EXPECT_EQ(Focus(), c.focusAfter);
    EXPECT_EQ(MessagesSince(mark), Lines{});
    EXPECT_EQ(Boxes(), "15|4|1998");
}

const std::vector<int32_t> kEspañol{tvEspañol};
const std::vector<int32_t> kAmericano{tvAmericano};
// The two histories of Formato 2. They differ in where Left leads from the year: to the month
// after tvEspañol, to the day after tvAmericano.
const std::vector<int32_t> kTwoAfterEspañol{tvEspañol, 2};
const std::vector<int32_t> kTwoAfterAmericano{tvAmericano, 2};

// The columns are label, Formatos, starting box, key, caret and the box expected to have the focus
// afterwards; where that is the starting box, the arrow must not lead out. Am_DayRight, for
// example, puts the caret at 2 behind "15" and presses Right: the year follows the day in month,
// day, year order, so Text3 gets the focus. Es_DayRightMidText starts at 1 instead, and the focus
// stays in Text1.
INSTANTIATE_TEST_SUITE_P(Table, KeyboardArrowTest,
                         ::testing::Values(
                             // tvEspañol: day, month, year
                             ArrowCase{"Es_DayRight", kEspañol, Box::Text1, "Right", kAtEnd, "Text2"},
                             ArrowCase{"Es_DayLeft", kEspañol, Box::Text1, "Left", 0, "Text1"},
                             ArrowCase{"Es_MonthRight", kEspañol, Box::Text2, "Right", kAtEnd, "Text3"},
                             ArrowCase{"Es_MonthLeft", kEspañol, Box::Text2, "Left", 0, "Text1"},
                             ArrowCase{"Es_YearRight", kEspañol, Box::Text3, "Right", kAtEnd, "Text3"},
                             ArrowCase{"Es_YearLeft", kEspañol, Box::Text3, "Left", 0, "Text2"},
                             // Away from the edge an arrow is the box's own.
                             ArrowCase{"Es_DayRightMidText", kEspañol, Box::Text1, "Right", 1, "Text1"},
                             ArrowCase{"Es_DayRightAtStart", kEspañol, Box::Text1, "Right", 0, "Text1"},
                             ArrowCase{"Es_MonthLeftAtEnd", kEspañol, Box::Text2, "Left", kAtEnd, "Text2"},
                             ArrowCase{"Es_YearLeftMidText", kEspañol, Box::Text3, "Left", 2, "Text3"},
                             // tvAmericano: month, day, year
                             ArrowCase{"Am_MonthRight", kAmericano, Box::Text2, "Right", kAtEnd, "Text1"},
                             ArrowCase{"Am_MonthLeft", kAmericano, Box::Text2, "Left", 0, "Text2"},
                             ArrowCase{"Am_DayRight", kAmericano, Box::Text1, "Right", kAtEnd, "Text3"},
                             ArrowCase{"Am_DayLeft", kAmericano, Box::Text1, "Left", 0, "Text2"},
                             ArrowCase{"Am_DayLeftMidText", kAmericano, Box::Text1, "Left", 1, "Text1"},
                             ArrowCase{"Am_YearRight", kAmericano, Box::Text3, "Right", kAtEnd, "Text3"},
                             ArrowCase{"Am_YearLeft", kAmericano, Box::Text3, "Left", 0, "Text1"},
                             // Formato 2 keeps the slots it found: only the day's Right and the year's Left act.
                             ArrowCase{"Two_DayRight", kTwoAfterEspañol, Box::Text1, "Right", kAtEnd, "Text3"},
                             ArrowCase{"Two_DayLeft", kTwoAfterEspañol, Box::Text1, "Left", 0, "Text1"},
                             ArrowCase{"Two_MonthRight", kTwoAfterEspañol, Box::Text2, "Right", kAtEnd, "Text2"},
                             ArrowCase{"Two_MonthLeft", kTwoAfterEspañol, Box::Text2, "Left", 0, "Text2"},
                             ArrowCase{"Two_YearRight", kTwoAfterEspañol, Box::Text3, "Right", kAtEnd, "Text3"},
                             ArrowCase{"Two_YearLeft", kTwoAfterEspañol, Box::Text3, "Left", 0, "Text2"},
                             ArrowCase{"TwoAfterAm_YearLeft", kTwoAfterAmericano, Box::Text3, "Left", 0, "Text1"},
                             ArrowCase{"TwoAfterAm_DayRight", kTwoAfterAmericano, Box::Text1, "Right", kAtEnd, "Text3"},
                             ArrowCase{"TwoAfterAm_MonthRight", kTwoAfterAmericano, Box::Text2, "Right", kAtEnd,
                                       "Text2"}),
                         [](const auto& info) { return info.param.label; });

// One way out of the day box. The target is reached only with a valid day; the key also decides at
// which edge the test places the caret.
struct DayRoute {
    std::string label;
    int32_t formato;
    std::string key;
    std::string target;
};
std::ostream& operator<<(std::ostream& os, const DayRoute& r) { return os << r.label; }

// What the day box holds when the arrow is pressed. A non-empty pasted wins over typed, and with
// both empty the test clears the box.
struct DayContent {
    std::string label;
    std::string typed;   // typed over the day (empty: the day is emptied)
    std::string pasted;  // or written into it by program
    std::string shownAfter;
    bool valid;
};
std::ostream& operator<<(std::ostream& os, const DayContent& c) { return os << c.label; }

// Each route is combined with each content, four by four, which makes 16 cases.
class KeyboardDayTestTest : public KeyboardFocusTest,
                            public ::testing::WithParamInterface<std::tuple<DayRoute, DayContent>> {};

// A bad day keeps the focus in the day box; only the normalisation to the
// text's leading number may rewrite it.
TEST_P(KeyboardDayTestTest, AnArrowLeavingTheDayBoxTestsTheDayFirst) {
    const auto& [route, content] = GetParam();
    Tarvik& t = Place();
    t.SetFormato(route.formato);
    Into(Box::Text1);
    if (!content.pasted.empty()) {
        BoxOf(Box::Text1).SetText(content.pasted);
    } else if (content.typed.empty()) {
        script::PressKey(form, "Backspace");
    } else {
        form.Type(content.typed);
    }
    Caret(Box::Text1, route.key == "Left" ? 0 : kAtEnd);

    const size_t mark = Mark();
    script::PressKey(form, route.key);
    EXPECT_EQ(BoxText(Box::Text1), content.shownAfter);
    if (content.valid) {
        EXPECT_EQ(MessagesSince(mark), Lines{});
        EXPECT_EQ(Focus(), route.target);
    } else {
        EXPECT_EQ(MessagesSince(mark), Lines{"MsgBox El día no es válido"});
        EXPECT_EQ(Focus(), "Text1");
    }
}

// The routes are the arrows that lead out of the day box. Left is missing for tvEspañol and for
// Formato 2 set after it, because there the day has no neighbour on that side.
INSTANTIATE_TEST_SUITE_P(Routes, KeyboardDayTestTest,
                         ::testing::Combine(::testing::Values(DayRoute{"EsRight", tvEspañol, "Right", "Text2"},
                                                              DayRoute{"AmRight", tvAmericano, "Right", "Text3"},
                                                              DayRoute{"AmLeft", tvAmericano, "Left", "Text2"},
                                                              DayRoute{"TwoRight", 2, "Right", "Text3"}),
                                            ::testing::Values(DayContent{"Valid", "9", "", "9", true},
                                                              DayContent{"ZeroZero", "00", "", "00", false},
                                                              DayContent{"Emptied", "", "", "", false},
                                                              // No number: the leading number it does not have is 0.
                                                              DayContent{"PastedLetters", "", "ab", "0", false})),
                         [](const auto& info) {
                             // Joins both labels, as in AmLeft_ZeroZero, so each combination gets
                             // its own name.
                             return std::get<0>(info.param).label + "_" + std::get<1>(info.param).label;
                         });

TEST_F(KeyboardFocusTest, ArrowsOutOfTheMonthAndYearBoxesDoNotTestTheDay) {
    Tarvik& t = Place();
    t.SetFormato(tvAmericano);
    Into(Box::Text3);
    BoxOf(Box::Text1).SetText("00");  // a day the day test would refuse

    const size_t mark = Mark();
    form.Select(Site(), Box::Text3, 0);
    script::PressKey(form, "Left");
    EXPECT_EQ(Focus(), "Text1");
    EXPECT_EQ(MessagesSince(mark), Lines{});
}

// messages and shownAfter describe the box the arrow was pressed in: what its leaving test reports
// and what it writes back into the emptied box.
struct EmptyBoxCase {
    std::string label;
    int32_t formato;
    Box box;
    std::string key;
    std::string focusAfter;
    Lines messages;
    std::string shownAfter;
};
std::ostream& operator<<(std::ostream& os, const EmptyBoxCase& c) { return os << c.label; }

class KeyboardEmptyBoxTest : public KeyboardFocusTest, public ::testing::WithParamInterface<EmptyBoxCase> {};

// An empty box is at both edges; the leaving test of the box left still runs
// and may bring the focus back.
TEST_P(KeyboardEmptyBoxTest, BothArrowsCountAsAtTheEdge) {
    const EmptyBoxCase& c = GetParam();
    Tarvik& t = Place();
    t.SetFormato(c.formato);
    Into(c.box);
    script::PressKey(form, "Backspace");
    ASSERT_EQ(BoxText(c.box), "");

    const size_t mark = Mark();
    script::PressKey(form, c.key);
    EXPECT_EQ(Focus(), c.focusAfter);
    EXPECT_EQ(MessagesSince(mark), c.messages);
    EXPECT_EQ(BoxText(c.box), c.shownAfter);
}

const Lines kNoMessage{};
const Lines kBadMonth{"MsgBox El número de mes no es válido"};
const Lines kBadDay{"MsgBox El día no es válido"};

// The three boxes answer differently to being left empty. The year gets "1998" back and lets the
// focus go, the month becomes "0" with a message and takes the focus back, and the day stays empty
// with a message. EsYearRight has no box to its right, so the year is not left and stays empty.
INSTANTIATE_TEST_SUITE_P(
    Boxes, KeyboardEmptyBoxTest,
    ::testing::Values(EmptyBoxCase{"EsYearLeft", tvEspañol, Box::Text3, "Left", "Text2", kNoMessage, "1998"},
                      EmptyBoxCase{"EsYearRight", tvEspañol, Box::Text3, "Right", "Text3", kNoMessage, ""},
                      EmptyBoxCase{"EsMonthRight", tvEspañol, Box::Text2, "Right", "Text2", kBadMonth, "0"},
                      EmptyBoxCase{"EsMonthLeft", tvEspañol, Box::Text2, "Left", "Text2", kBadMonth, "0"},
                      EmptyBoxCase{"AmMonthRight", tvAmericano, Box::Text2, "Right", "Text2", kBadMonth, "0"},
                      EmptyBoxCase{"EsDayRight", tvEspañol, Box::Text1, "Right", "Text1", kBadDay, ""},
                      EmptyBoxCase{"AmDayLeft", tvAmericano, Box::Text1, "Left", "Text1", kBadDay, ""}),
    [](const auto& info) { return info.param.label; });

// ---- Selection on entry

TEST_F(KeyboardFocusTest, AWholeSelectionOnEntryIsAtTheStartButNotAtTheEnd) {
    Place();
    Into(Box::Text2);
    EXPECT_EQ(Selection(Box::Text2), std::make_pair(0, 1));
    script::PressKey(form, "Left");
    EXPECT_EQ(Focus(), "Text1") << "Left acts at once";
    EXPECT_EQ(Selection(Box::Text1), std::make_pair(0, 2)) << "the box entered selects its text";

    script::PressKey(form, "Right");
    EXPECT_EQ(Focus(), "Text1") << "Right waits for the caret to reach the end";
    EXPECT_EQ(Selection(Box::Text1), std::make_pair(2, 0));
    script::PressKey(form, "Right");
    EXPECT_EQ(Focus(), "Text2");
    EXPECT_EQ(Selection(Box::Text2), std::make_pair(0, 1));
}

TEST_F(KeyboardFocusTest, WithSelFocusOffEnteringABoxLeavesItsCaretAlone) {
    Tarvik& t = Place();
    Into(Box::Text1);
    ASSERT_EQ(Selection(Box::Text1), std::make_pair(0, 2));

    const size_t mark = Mark();
    t.SetSelFocus(kFalse);
    EXPECT_EQ(Since(mark), Lines{"PropertyChanged T1.SelFocus"});
    EXPECT_EQ(t.SelFocus(), kFalse);
    EXPECT_EQ(Selection(Box::Text1), std::make_pair(0, 2)) << "the write changes no selection";

    form.Select(Site(), Box::Text2, 1);
    Into(Box::Text2);
    EXPECT_EQ(Selection(Box::Text2), std::make_pair(1, 0));
    script::PressKey(form, "Right");
    EXPECT_EQ(Focus(), "Text3") << "the caret was already at the end";
    EXPECT_EQ(Selection(Box::Text3), std::make_pair(0, 0));

    // Stored as given; any non-zero value selects.
    t.SetSelFocus(1);
    EXPECT_EQ(t.SelFocus(), 1);
    Into(Box::Text1);
    EXPECT_EQ(Selection(Box::Text1), std::make_pair(0, 2));
}

TEST_F(KeyboardFocusTest, SelectingOnEntrySkipsAFailingStepAndGoesOn) {
    Place();
    Site().RefuseMember("Text1", "SelStart", Error(kInvalidProcedureCall));
    // Starting from 1 makes the refused step visible: had SelStart been written, the selection
    // would begin at 0.
    form.Select(Site(), Box::Text1, 1);
    Into(Box::Text1);
    // The start stayed at 1 and only one character of "15" follows it, so the selected length is 1
    // and not 2.
    EXPECT_EQ(Selection(Box::Text1), std::make_pair(1, 1)) << "SelLength was still set";

    Site().RefuseMember("Text2", "SelLength", Error(kInvalidProcedureCall));
    // The opposite case: the start moves from 1 to 0, but the refused length leaves a bare caret
    // there.
    form.Select(Site(), Box::Text2, 1);
    Into(Box::Text2);
    EXPECT_EQ(Selection(Box::Text2), std::make_pair(0, 0)) << "SelStart was still set";
    EXPECT_EQ(Focus(), "Text2");
}

// ---- The first hand-over of the focus

TEST_F(KeyboardFocusTest, TheFirstFocusOnTheControlGoesToTheFirstBoxShownOnlyOnce) {
    struct Case {
        std::string name;
        int32_t formato;
        Box first;
    };
    const Case cases[] = {{"T1", tvEspañol, Box::Text1}, {"T2", tvAmericano, Box::Text2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own control, because the hand-over happens once per control and a used
        // one would keep the focus on its surface.
        Tarvik& t = Place(c.name);
        // The order must be set before the first focus, since it decides which box comes first:
        // the month box for tvAmericano.
        t.SetFormato(c.formato);
        form.Focus(Site(c.name));
        EXPECT_EQ(Focus(c.name), BoxName(c.first));
        // The hand-over counts as an ordinary entry, so with SelFocus on the whole text of the box
        // is selected.
        EXPECT_EQ(BoxOf(c.first, c.name).SelLength(), static_cast<int32_t>(BoxText(c.first, c.name).size()));
        EXPECT_EQ(t.RememberedValues().FocusEntered, kTrue);

        // The focus is taken away first, so that the next call is a new entry into the control.
        form.FocusNone();
        form.Focus(Site(c.name));
        EXPECT_EQ(Focus(c.name), "surface") << "later focus stays on the control itself";
        form.FocusNone();
    }
}

TEST_F(KeyboardFocusTest, InDesignModeTheControlKeepsTheFocusAndHandsItOverLaterInRunMode) {
    Tarvik& t = Place();
    form.SetUserMode(false);
    form.Focus(Site());
    EXPECT_EQ(Focus(), "surface");
    // The flag must stay clear in design mode; otherwise the one hand-over would be used up before
    // run mode begins.
    EXPECT_EQ(t.RememberedValues().FocusEntered, kFalse);

    form.FocusNone();
    form.SetUserMode(true);
    form.Focus(Site());
    EXPECT_EQ(Focus(), "Text1");
    EXPECT_EQ(t.RememberedValues().FocusEntered, kTrue);
}

TEST_F(KeyboardFocusTest, AFailedHandOverIsSwallowedAndTriedAgainNextTime) {
    // Before its initial values the control has no first box to hand the focus to.
    headless::HeadlessSite& site = form.AddSite("T9");
    // Built by hand instead of with Place(), whose controls already show a date, to catch the
    // state between construction and InitNew.
    const auto t = std::make_unique<Tarvik>(site);
    form.Focus(site);
    EXPECT_EQ(View(site).focus, "surface");
    // The flag records a hand-over that succeeded, not an attempt, and that is what allows the
    // second try below.
    EXPECT_EQ(t->RememberedValues().FocusEntered, kFalse);

    // Gives the control its initial values, and with them a first box, so the same call to Focus
    // now reaches Text1.
    site.InitNew();
    form.FocusNone();
    form.Focus(site);
    EXPECT_EQ(View(site).focus, "Text1");
    EXPECT_EQ(t->RememberedValues().FocusEntered, kTrue);
}

// A control that is not Enabled takes no focus, whether the host disabled it or it
// was loaded so. Disabling it with the focus in a box runs that box's leaving test
// as the focus leaves; the box's request to have the focus back is refused, so the
// surface's leaving test runs too.
TEST_F(KeyboardFocusTest, ADisabledControlTakesNoFocusAndLosesTheOneItHad) {
    Tarvik& t = Place();
    Into(Box::Text1);
    form.Type("0");
    const size_t mark = Mark();
    t.SetEnabled(0);
    EXPECT_EQ(MessagesSince(mark), (Lines{"MsgBox El día no es válido", "MsgBox La fecha no es válida"}));
    EXPECT_EQ(Focus(), "none");
    Into(Box::Text2);
    form.Focus(Site());
    EXPECT_EQ(Focus(), "none");

    bag::MemoryBag bag;
    Site().Save(bag);
    Load(bag, "T2");
    Into(Box::Text3, "T2");
    EXPECT_EQ(Focus("T2"), "none");
}

}  // namespace
}  // namespace tarvik::testing
