// A host that misbehaves: handlers that re-enter the control, sizes no
// designer would give, bags from a newer version, and handlers that re-enter
// without end. None may crash or hang the control; the framework stops runaway
// nesting with error 28 and the host goes on. Also the faults that fuzzing
// found, each pinned by the smallest case that shows it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/server/dispatch.hpp>
#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A host handler's property write, as a host that goes on after an error writes it.
void Put(Tarvik& control, std::string_view name, Variant value) {
    try {
        server::PutProperty(control, name, std::move(value));
    } catch (const Error&) {}
}

std::string TextOf(Tarvik& control) { return *server::GetProperty(control, "Text").text(); }

class MisbehavingHost : public ControlTest {
protected:
    // Types into the day box with its text selected, as a user who clicks and types does.
    void TypeDay(const std::string& digits, const std::string& name = "T1") {
        form.Focus(Site(name), Box::Text1);
        form.Select(Site(name), Box::Text1, 0, 2);
        form.Type(digits);
    }
    std::vector<std::string> Unhandled() const { return recorder.Only("Unhandled"); }
    size_t Changes(const std::string& name = "T1") const { return recorder.Only("Event " + name + ".Change").size(); }
    // A host handler on one control's Change alone (the fixture's hook serves every control).
    void OnChangeOf(const std::string& name, std::function<void()> handler) {
        Site(name).Advise([handler = std::move(handler)](platform::EventId id, std::span<int16_t>) {
            if (id == platform::EventId::Change) handler();
        });
    }
    std::string Saved(const std::string& name = "T1") {
        bag::MemoryBag bag;
        Site(name).Save(bag);
        return bag::BagText(bag);
    }
    // What the control's invariants say after any misbehaviour, in day-month-year order.
    void ExpectSound(Tarvik& control, const std::string& name = "T1") {
        form.SetUserMode(false);
        EXPECT_EQ(control.Text(),
                  BoxText(Box::Text1, name) + "/" + BoxText(Box::Text2, name) + "/" + BoxText(Box::Text3, name));
        form.SetUserMode(true);
        const auto r = control.RememberedValues();
        EXPECT_TRUE(r.LastValidDay >= 0 && r.LastValidDay <= 31) << r.LastValidDay;
        EXPECT_TRUE(r.LastValidMonth >= 0 && r.LastValidMonth <= 12) << r.LastValidMonth;
        EXPECT_TRUE(r.LastValidYear >= 0 && r.LastValidYear <= 9999) << r.LastValidYear;
    }
};

// ---- Change handlers that re-enter the control

TEST_F(MisbehavingHost, ChangeHandlerThatWritesTextBackChangesNothing) {
    Tarvik& t1 = Place();
    onChange = [&] { Put(t1, "Text", server::GetProperty(t1, "Text")); };
    TypeDay("5");
    EXPECT_EQ(Boxes(), "5|4|1998");
    EXPECT_EQ(Changes(), 1u);
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_THAT(recorder.Only("MsgBox"), IsEmpty());
}

TEST_F(MisbehavingHost, ChangeHandlerThatReadsTextIsNotToldAgain) {
    Tarvik& t1 = Place();
    std::vector<std::string> seen;
    onChange = [&] { seen.push_back(TextOf(t1)); };
    TypeDay("5");
    TypeDay("27");
    EXPECT_THAT(seen, ElementsAre("5/4/1998", "2/4/1998", "27/4/1998"));
    EXPECT_EQ(Changes(), 3u);
    EXPECT_THAT(Unhandled(), IsEmpty());
}

TEST_F(MisbehavingHost, ChangeHandlerThatWritesAFixedDateWins) {
    Tarvik& t1 = Place();
    onChange = [&] { Put(t1, "Text", Variant("1/1/2000")); };
    TypeDay("5");
    EXPECT_EQ(Boxes(), "1|1|2000");
    EXPECT_EQ(TextOf(t1), "1/1/2000");
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_THAT(recorder.Only("MsgBox"), IsEmpty());
    const auto r = t1.RememberedValues();
    EXPECT_EQ(r.LastValidDay, 1);
    EXPECT_EQ(r.LastValidMonth, 1);
    EXPECT_EQ(r.LastValidYear, 2000);
}

TEST_F(MisbehavingHost, TwoControlsThatWriteEachOtherSettle) {
    Tarvik& t1 = Place("T1");
    Tarvik& t2 = Place("T2");
    OnChangeOf("T1", [&] { Put(t2, "Text", Variant("1/1/2000")); });
    OnChangeOf("T2", [&] { Put(t1, "Text", Variant("2/2/2001")); });
    TypeDay("5");
    EXPECT_EQ(Boxes("T1"), "2|2|2001");
    EXPECT_EQ(Boxes("T2"), "1|1|2000");
    EXPECT_THAT(Unhandled(), IsEmpty());
    ExpectSound(t1, "T1");
    ExpectSound(t2, "T2");
}

// A handler that moves the day on at every Change never settles: each write
// raises the next Change inside it, until the framework refuses to nest deeper.
TEST_F(MisbehavingHost, ChangeHandlerThatNeverSettlesStopsAtTheFrameworksBound) {
    Tarvik& t1 = Place();
    int depth = 0;
    int deepest = 0;
    onChange = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        Put(t1, "Dia", Variant(static_cast<int16_t>(t1.Dia() % 28 + 1)));
        --depth;
    };
    TypeDay("5");
    EXPECT_GT(deepest, 10);
    EXPECT_LE(deepest, 64);
    EXPECT_THAT(Unhandled(), Contains("Unhandled T1.Text1_Change 28"));
    EXPECT_THAT(Unhandled(), Each(::testing::EndsWith(" 28")));
    ExpectSound(t1);

    // The host goes on: the control still takes typing.
    onChange = nullptr;
    recorder.Clear();
    TypeDay("9");
    EXPECT_EQ(BoxText(Box::Text1), "9");
    EXPECT_THAT(Unhandled(), IsEmpty());
}

// Two handlers that write different dates: after the refusal at the bound, each
// level on the way back runs its other handler, which starts a new chain to the
// bound, so the work doubles with every level (some 2^64 handler runs): the
// stack stays bounded, the time does not.
TEST_F(MisbehavingHost, RunawayHandlersEndSoonAfterTheBound) {
    Tarvik& t1 = Place();
    // A budget, so that the test fails rather than hangs while the fault stands.
    int runs = 0;
    const auto writing = [&](const char* date) {
        return [&, date](platform::EventId id, std::span<int16_t>) {
            if (id == platform::EventId::Change && ++runs < 5000) Put(t1, "Text", Variant(date));
        };
    };
    Site().Advise(writing("1/1/2000"));
    Site().Advise(writing("2/2/2001"));
    TypeDay("5");
    EXPECT_LT(runs, 1000);
    EXPECT_THAT(Unhandled(), Contains(StartsWith("Unhandled T1.")));
    EXPECT_THAT(Unhandled(), Each(::testing::EndsWith(" 28")));
    ExpectSound(t1);
}

// A host that reloads the control from its Change, while the user types: the
// keystroke ends on the loaded settings, and the control goes on.
TEST_F(MisbehavingHost, ChangeHandlerThatReloadsTheControlLeavesTheLoadedDate) {
    Tarvik& t1 = Place();
    Put(t1, "Text", Variant("4/5/2006"));
    bag::MemoryBag bag = bag::ParseBag(Saved());
    Put(t1, "Text", Variant("15/3/2021"));
    bool armed = true;
    onChange = [&] {
        if (std::exchange(armed, false)) Site().Load(bag);
    };
    TypeDay("7");
    EXPECT_EQ(TextOf(t1), "4/5/2006");
    EXPECT_THAT(Unhandled(), IsEmpty());
    ExpectSound(t1);
    onChange = nullptr;
    TypeDay("9");
    EXPECT_EQ(TextOf(t1), "9/5/2006");
}

// ---- Key handlers

class KeyPressRewrite : public MisbehavingHost, public ::testing::WithParamInterface<int16_t> {};

TEST_P(KeyPressRewrite, BoxStillReceivesTheCharacterTyped) {
    Place();
    onKeyPress = [](int16_t& keyAscii) { keyAscii = GetParam(); };
    TypeDay("7");
    EXPECT_EQ(BoxText(Box::Text1), "7");
    script::PressKey(form, "Backspace");
    EXPECT_EQ(BoxText(Box::Text1), "");
    EXPECT_THAT(recorder.Only("Event T1.KeyPress"),
                ElementsAre("Event T1.KeyPress KeyAscii=55", "Event T1.KeyPress KeyAscii=8"));
    EXPECT_THAT(Unhandled(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replacements, KeyPressRewrite,
                         ::testing::Values(int16_t{0}, int16_t{'a'}, int16_t{'9'}, int16_t{8}, int16_t{13}, int16_t{-1},
                                           int16_t{32767}, int16_t{-32768}),
                         [](const auto& info) {
                             const int v = info.param;
                             return "KeyAscii" + (v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v));
                         });

// ---- Sizes no designer gives

struct ResizeCase {
    bool autoSize;
    float width, height;
    float expectWidth, expectHeight;
};

class HostResize : public MisbehavingHost, public ::testing::WithParamInterface<ResizeCase> {};

// Today's row is 945 twips wide and 200 high; with the margins (55) and the
// 3-D border (30 each side) the control is at least 1060 by 260.
constexpr float kLeast = 1060, kLow = 260;

TEST_P(HostResize, EndsAtASizeThatHoldsTheRow) {
    const ResizeCase c = GetParam();
    Tarvik& t1 = Place();
    Put(t1, "AutoSize", Variant(c.autoSize));
    recorder.Clear();
    Site().UserControl().Size(c.width, c.height);
    const script::ControlView v = View(Site());
    EXPECT_EQ(v.width, c.expectWidth);
    EXPECT_EQ(v.height, c.expectHeight);
    EXPECT_EQ(v.picture1.left, 30);
    EXPECT_EQ(v.picture1.width, c.expectWidth - 60);
    EXPECT_EQ(v.text1.left, 15);
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_EQ(Boxes(), "15|4|1998");
}

constexpr float kMost = 8'000'000;

// What the framework holds a size to, the layout then takes: below zero (or no number) is 0,
// from which the layout grows the control to its row; beyond the bound is the bound.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HostResize,
    ::testing::Values(ResizeCase{false, 0, 0, kLeast, kLow}, ResizeCase{false, -1, -1, kLeast, kLow},
                      ResizeCase{false, -1000, -500, kLeast, kLow}, ResizeCase{false, -1e30f, 5, kLeast, kLow},
                      ResizeCase{false, 500, -kInfinity, kLeast, kLow}, ResizeCase{false, 5000, 3000, 5000, 3000},
                      ResizeCase{false, -1e9f, -1e9f, kLeast, kLow}, ResizeCase{false, kInfinity, 100, kMost, kLow},
                      ResizeCase{false, 1965, 3.4e38f, 1965, kMost}, ResizeCase{true, 0, 0, kLeast, kLow},
                      ResizeCase{true, -1000, -500, kLeast, kLow}, ResizeCase{true, 5000, 3000, kLeast, kLow},
                      ResizeCase{true, 3.4e38f, 3.4e38f, kLeast, kLow}),
    [](const auto& info) { return (info.param.autoSize ? "AutoSize" : "Fixed") + std::to_string(info.index); });

// At the largest size the placing step's arithmetic still holds: the row is aligned, and a
// bag saved there loads back to the same control.
TEST_F(MisbehavingHost, TheLargestSizeStillAlignsAndLoadsBack) {
    Tarvik& t1 = Place();
    Site().UserControl().Size(1965, 3.4e38f);
    recorder.Clear();
    for (const int32_t alignmentV : {tvMiddle, tvBottom}) {
        EXPECT_NO_THROW(server::PutProperty(t1, "AlignmentV", Variant(alignmentV)));
        EXPECT_NO_THROW(server::PutProperty(t1, "Alignment", Variant(int32_t{vbCenter})));
    }
    const script::ControlView v = View(Site());
    EXPECT_EQ(v.text1.top, kMost - 60 - (v.text1.height + 30));  // the frame's height less h - v, v = -30
    EXPECT_THAT(Unhandled(), IsEmpty());
    bag::MemoryBag bag = bag::ParseBag(Saved());
    Load(bag, "T2");
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_EQ(Saved("T2"), Saved());
}

// A size that is not a number never equals itself, so every write of it counts
// as a change: the frame's and the surface's resize handlers call each other
// until the handler bound, and then again from every level on the way back.
TEST_F(MisbehavingHost, HostResizeToNaNEnds) {
    Tarvik& t1 = Place();
    Site().UserControl().Size(0, std::numeric_limits<float>::quiet_NaN());
    Site().UserControl().Size(0, 0);
    EXPECT_EQ(View(Site()).width, kLeast);
    EXPECT_EQ(View(Site()).height, kLow);
    ExpectSound(t1);
}

// A font the layout cannot hold is refused where it enters, 380 before anything changes:
// a Font write, a write of the shared font object's Size, a bag's "Font" (the read stops
// there). What is taken, the largest size with AutoSize among it, saves and loads back.
TEST_F(MisbehavingHost, FontsTheLayoutCannotHoldAreRefusedWhereTheyEnter) {
    Tarvik& t1 = Place();
    Put(t1, "AutoSize", Variant(true));
    const FontRef before = t1.Font();
    const std::string saved = Saved();
    for (const double size : {4096.001, 1e6, 1e30, 1e308, double(kInfinity)}) {
        SCOPED_TRACE(size);
        const Variant font(ObjectRef(MakeFont({.name = "X", .size = size})));
        try {
            server::PutProperty(t1, "Font", font);
            ADD_FAILURE() << "taken";
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), kInvalidPropertyValue);
        }
        EXPECT_EQ(t1.Font(), before);
        try {
            t1.Font()->Let("Size", Variant(size));
            ADD_FAILURE() << "taken";
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), kInvalidPropertyValue);
        }
        EXPECT_EQ(Saved(), saved);
    }
    bag::MemoryBag huge = bag::ParseBag("AutoSize = True\nFont = Font(\"X\", 1000000)\n");
    recorder.Clear();
    Load(huge, "T2");
    EXPECT_THAT(Unhandled(), ElementsAre("Unhandled T2.UserControl_ReadProperties 380"));

    Put(t1, "Font", Variant(ObjectRef(MakeFont({.name = "X", .size = kMaxFontSize, .bold = true}))));
    Put(t1, "Alignment", Variant(int32_t{vbCenter}));
    Put(t1, "AlignmentV", Variant(int32_t{tvBottom}));
    recorder.Clear();
    bag::MemoryBag largest = bag::ParseBag(Saved());
    Load(largest, "T3");
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_EQ(Saved("T3"), Saved());
    const script::ControlView a = View(Site()), b = View(Site("T3"));
    EXPECT_EQ(std::tie(a.width, a.height, a.text3.left), std::tie(b.width, b.height, b.text3.left));
    ExpectSound(t1);
}

// ---- Bags

// A bag of every key, as this version saves it, with a newer version's keys among them.
constexpr const char* kNewerBag = "Alignment = 2\n"
                                  "Zona = \"Europe/Madrid\"\n"
                                  "Appearance = 0\n"
                                  "Font = Font(\"Arial\", 12, Bold)\n"
                                  "ForeColor = 255\n"
                                  "Separador = \"-\"\n"
                                  "Calendario = True\n"
                                  "Dia = 29\n"
                                  "Mes = 2\n"
                                  "Año = 2000\n"
                                  "Text = \"29/2/2000\"\n"
                                  "Intervalo = #2001-01-01#\n"
                                  "DigitosDiaMes = 2\n"
                                  "DigitosAño = 4\n"
                                  "BorderStyle = 1\n"
                                  "AutoSize = True\n"
                                  "Enabled = True\n"
                                  "Locked = False\n"
                                  "BackColor = 16777215\n"
                                  "SelFocus = False\n"
                                  "AlignmentV = 1\n"
                                  "Formato = 0\n"
                                  "Version = &H20001\n";

std::string WithoutNewerKeys(std::string bag) {
    for (const char* key : {"Zona = ", "Calendario = ", "Intervalo = ", "Version = "}) {
        const size_t at = bag.find(key);
        bag.erase(at, bag.find('\n', at) + 1 - at);
    }
    return bag;
}

TEST_F(MisbehavingHost, BagFromANewerVersionLoadsItsKnownKeysAndDropsTheRest) {
    bag::MemoryBag newer = bag::ParseBag(kNewerBag);
    bag::MemoryBag known = bag::ParseBag(WithoutNewerKeys(kNewerBag));
    Load(newer, "T1");
    Load(known, "T2");
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_EQ(Boxes("T1"), "29|02|2000");
    const std::string saved = Saved("T1");
    EXPECT_EQ(saved, Saved("T2"));
    EXPECT_EQ(saved.find("Zona"), std::string::npos);
    EXPECT_EQ(saved.find("Version"), std::string::npos);
}

// A newer version's value that this version cannot spell fails the whole file,
// naming its line, before any setting is applied.
TEST_F(MisbehavingHost, NewerValueSyntaxFailsTheFileByItsLine) {
    try {
        bag::ParseBag("Text = \"15/4/1998\"\nZona = Europe.Madrid\n");
        FAIL() << "a value of unknown syntax was read";
    } catch (const bag::BagFormatError& e) {
        EXPECT_EQ(e.line, 2);
    }
}

// ---- Faults found by fuzzing (fuzz/control_driver.cpp, fuzz/bag_reader.cpp)

// December 9999 has its length although the month after it lies beyond the date
// range, so a control saved on a day of that month loads back to it.
TEST_F(MisbehavingHost, DecemberOf9999ReadsBack) {
    Tarvik& t1 = Place();
    Put(t1, "Text", Variant("1/12/1999"));
    Put(t1, "Año", Variant(int16_t{9999}));
    Put(t1, "Dia", Variant(int16_t{15}));
    ASSERT_EQ(Boxes(), "15|12|9999");
    bag::MemoryBag bag = bag::ParseBag(Saved());
    recorder.Clear();
    Load(bag, "T2");
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_THAT(recorder.Only("MsgBox"), IsEmpty());
    EXPECT_EQ(Boxes("T2"), "15|12|9999");
    EXPECT_EQ(Saved("T2"), Saved("T1"));
}

// An AlignmentV beyond 16 bits is stored (its write reports the overflow); reading
// the bag then stops at "AlignmentV" with the same error, and "Appearance", read
// last, is not applied. Kept: the value is one the control itself refuses to use.
TEST_F(MisbehavingHost, AlignmentVBeyond16BitsStopsReadingAtItsKey) {
    Tarvik& t1 = Place();
    Put(t1, "Appearance", Variant(int32_t{0}));
    EXPECT_EQ(ErrorNumberOf([&] { server::PutProperty(t1, "AlignmentV", Variant(int32_t{70000})); }), kOverflow);
    bag::MemoryBag bag = bag::ParseBag(Saved());
    recorder.Clear();
    Load(bag, "T2");
    EXPECT_THAT(Unhandled(), ElementsAre("Unhandled T2.UserControl_ReadProperties 6"));
}

// A foreign bag's DigitosDiaMes of 0 is stored and saved as it came; with no
// digits the day and month patterns are empty, the Text write then reads the
// whole text as the day, and reading the saved bag fails at "Text" with 13.
TEST_F(MisbehavingHost, DigitCountsOutsideTheirEnumerationsReadBack) {
    bag::MemoryBag foreign = bag::ParseBag("DigitosDiaMes = 0\nText = \"no date\"\nDia = 3\n");
    Load(foreign, "T1");
    ASSERT_THAT(Unhandled(), IsEmpty());
    bag::MemoryBag bag = bag::ParseBag(Saved());
    Load(bag, "T2");
    EXPECT_THAT(Unhandled(), IsEmpty());
    EXPECT_EQ(Saved("T2"), Saved("T1"));
}

// A whole font size beyond 32 bits prints in digits alone, which the bag reader
// takes for an integer, out of range.
TEST_F(MisbehavingHost, FontSizeBeyond32BitsReadsBack) {
    const Variant font(ObjectRef(MakeFont({.name = "X", .size = 6790004830489280512.0})));
    const std::string filed = bag::PrintValue(font);
    Variant read;
    EXPECT_NO_THROW(read = bag::ParseValue(filed)) << filed;
    EXPECT_EQ(bag::PrintValue(read), filed);
}

// A separator the host sets to a line feed is saved raw inside its quotes, and
// the filed bag no longer parses.
TEST_F(MisbehavingHost, SeparatorLineFeedIsFiledSoThatItReadsBack) {
    Tarvik& t1 = Place();
    Put(t1, "Separador", Variant("\n"));
    const std::string saved = Saved();
    bag::MemoryBag bag;
    EXPECT_NO_THROW(bag = bag::ParseBag(saved));
    Load(bag, "T2");
    EXPECT_EQ(Saved("T2"), saved);
}

}  // namespace
}  // namespace tarvik::testing
