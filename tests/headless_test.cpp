// The headless framework as a control sees it: the design it builds, metrics
// and geometry, the keystroke and focus sequences, handler barriers, members by
// name, the extender, and the nesting guards.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/script/control_view.hpp>
#include <tarvik/script/key_names.hpp>

namespace tarvik::headless {
namespace {

using platform::Colour;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Colour Sys(uint32_t index) { return static_cast<Colour>(0x80000000u | index); }

const platform::ControlDesign& Design() {
    static const platform::ControlDesign design{
        1965,
        855,
        0x00FFFFFF,
        {"Picture1", 960, 480, 855, 375, Sys(5), Sys(8)},
        {"Text1", 0, 0, 200, 200, "1", 2, std::nullopt},
        {"Text2", 300, 0, 200, 200, "1", 2, std::nullopt},
        {"Text3", 600, 0, 375, 150, "1998", 4, 0x00FFFFFF},
        {"Label1", 195, 0, 75, 195, "/", true},
        {"Label2", 495, 0, 75, 195, "/", true},
    };
    return design;
}

std::string BoxName(Box box) { return platform::HandlerName(box, "").substr(0, 5); }

// Records every handler call, prefixed with the control's name, into a shared
// log; an action can be attached to any entry.
class Recorder final : public platform::ControlHandlers {
public:
    Recorder(std::string prefix, std::vector<std::string>& log) : prefix_(std::move(prefix)), log_(log) {}

    std::map<std::string, std::function<void()>> actions;
    std::function<void(int16_t&, int16_t&)> onKeyDown;
    std::function<void(int16_t&)> onKeyPress;

    void UserControl_Initialize() override { Record("UserControl_Initialize"); }
    void UserControl_InitProperties() override { Record("UserControl_InitProperties"); }
    void UserControl_ReadProperties(platform::PropertyBag& bag) override {
        Record("UserControl_ReadProperties " + conv::ToText(bag.ReadProperty("Key", "none")));
    }
    void UserControl_WriteProperties(platform::PropertyBag& bag) override {
        bag.WriteProperty("Key", "written", "");
        Record("UserControl_WriteProperties");
    }
    void UserControl_Resize() override { Record("UserControl_Resize"); }
    void UserControl_GotFocus() override { Record("UserControl_GotFocus"); }
    void UserControl_LostFocus() override { Record("UserControl_LostFocus"); }
    void UserControl_KeyDown(int16_t& code, int16_t& shift) override {
        Record("UserControl_KeyDown " + Keys(code, shift));
        if (onKeyDown) onKeyDown(code, shift);
    }
    void UserControl_KeyPress(int16_t& ascii) override {
        Record("UserControl_KeyPress " + std::to_string(ascii));
        if (onKeyPress) onKeyPress(ascii);
    }
    void UserControl_KeyUp(int16_t& code, int16_t& shift) override { Record("UserControl_KeyUp " + Keys(code, shift)); }
    void Picture1_Resize() override { Record("Picture1_Resize"); }
    void Box_Change(Box box) override { Record(BoxName(box) + "_Change"); }
    void Box_GotFocus(Box box) override { Record(BoxName(box) + "_GotFocus"); }
    void Box_LostFocus(Box box) override { Record(BoxName(box) + "_LostFocus"); }
    void Box_KeyDown(Box box, int16_t& code, int16_t& shift) override {
        Record(BoxName(box) + "_KeyDown " + Keys(code, shift));
    }

private:
    static std::string Keys(int16_t code, int16_t shift) { return std::to_string(code) + "," + std::to_string(shift); }
    void Record(const std::string& entry) {
        log_.push_back(prefix_ + entry);
        // Matched on the name alone, so an action fires whatever the arguments.
        const auto it = actions.find(entry.substr(0, entry.find(' ')));
        if (it != actions.end()) it->second();
    }

    std::string prefix_;
    std::vector<std::string>& log_;
};

class RecordingObserver final : public Observer {
public:
    std::vector<std::string> lines;
    std::vector<Variant> popupArgs;

    void OnPropertyChanged(std::string_view control, std::string_view property) override {
        lines.push_back("PropertyChanged " + std::string(control) + "." + std::string(property));
    }
    void OnDataChanged(std::string_view control) override { lines.push_back("DataChanged " + std::string(control)); }
    void OnMsgBox(std::string_view control, std::string_view text) override {
        lines.push_back("MsgBox " + std::string(control) + " " + std::string(text));
    }
    void OnFormShown(const platform::Form& form) override { lines.push_back("Shown " + std::string(form.Name())); }
    void OnFormClosed(const platform::Form& form) override { lines.push_back("Closed " + std::string(form.Name())); }
    void OnUnhandled(std::string_view control, std::string_view handler, const Error& e) override {
        lines.push_back("Unhandled " + std::string(control) + "." + std::string(handler) + " " +
                        std::to_string(e.Number()) + ": " + e.what());
    }
    void OnPopupMenu(std::string_view, const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                     const Variant& defaultMenu) override {
        popupArgs = {menu, flags, x, y, defaultMenu};
    }
};

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest() { site.Create(Design(), handlers); }

    std::vector<std::string> Take() { return std::exchange(log, {}); }
    platform::TextBox& Box1() { return site.Text1(); }

    std::vector<std::string> log;
    RecordingObserver observer;
    HeadlessForm form{&observer};
    HeadlessSite& site = form.AddSite("T1");
    Recorder handlers{"", log};
};

int32_t ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

// ---- The design

TEST_F(HeadlessTest, BuildsTheDesignAsWritten) {
    platform::Surface& surface = site.UserControl();
    EXPECT_EQ(surface.Width(), 1965);
    EXPECT_EQ(surface.Height(), 855);
    EXPECT_EQ(surface.ScaleWidth(), 1965);
    EXPECT_EQ(surface.BorderStyle(), 0);
    EXPECT_EQ(surface.BackColor(), 0x00FFFFFF);
    EXPECT_TRUE(surface.Enabled());
    EXPECT_EQ(surface.Font()->Description(), FontDescription{});

    std::vector<std::string> controls;
    for (platform::Constituent* c : surface.Controls())
        controls.push_back(std::string(c->Name()) + ":" + std::string(c->TypeName()));
    EXPECT_THAT(controls, ElementsAre("Picture1:PictureBox", "Text1:TextBox", "Text2:TextBox", "Text3:TextBox",
                                      "Label1:Label", "Label2:Label"));

    EXPECT_EQ(site.Picture1().Left(), 960);
    EXPECT_EQ(site.Picture1().Width(), 855);
    EXPECT_EQ(site.Picture1().BorderStyle(), 0);
    EXPECT_EQ(site.Picture1().BackColor(), Sys(5));
    EXPECT_EQ(site.Text3().Text(), "1998");
    EXPECT_EQ(site.Text3().Height(), 150);
    EXPECT_EQ(site.Text3().BackColor(), 0x00FFFFFF);
    // Self-sizing labels take their caption's width at once; their height stays.
    EXPECT_EQ(site.Label1().Width(), 60);
    EXPECT_EQ(site.Label1().Height(), 195);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST(HeadlessFramework, HandlerNamesJoinTheBoxAndTheEvent) {
    EXPECT_EQ(platform::HandlerName(Box::Text2, "LostFocus"), "Text2_LostFocus");
    EXPECT_EQ(platform::HandlerName(Box::Text3, "Change"), "Text3_Change");
}

// ---- Metrics and geometry

TEST_F(HeadlessTest, TextWidthFollowsTheMetricsOfTheSurfaceFont) {
    struct Case {
        const char* text;
        Twips width;
    };
    const Case cases[] = {
        {"", 0},   {"0123456789", 1050}, {" ", 45},  {"/", 60},          {"-", 60},  {".", 45},
        {",", 45}, {"a", 105},           {"ñ", 105}, {"15/4/1998", 855}, {"€", 105},
    };
    platform::Surface& surface = site.UserControl();
    for (const Case& c : cases) EXPECT_EQ(surface.TextWidth(c.text), c.width) << c.text;

    surface.SetFont(MakeFont({"Arial", 16.5, true}));
    EXPECT_EQ(surface.TextWidth("1/"), (105 + 60) * 2 + 2 * 15);
    // Nothing is cached: a change made on the font object itself counts at once.
    surface.Font()->Let("Bold", false);
    EXPECT_EQ(surface.TextWidth("1/"), (105 + 60) * 2);
}

TEST_F(HeadlessTest, SurfaceBorderInsetsTheScaleBy30EachSide) {
    platform::Surface& surface = site.UserControl();
    for (const int32_t style : {1, 2, -1}) {
        surface.SetBorderStyle(style);
        EXPECT_EQ(surface.ScaleWidth(), 1965 - 60) << style;
        EXPECT_EQ(surface.ScaleHeight(), 855 - 60) << style;
    }
    surface.SetBorderStyle(0);
    EXPECT_EQ(surface.ScaleWidth(), 1965);
    // A border changes the inner size, not the size: no resize handler.
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(HeadlessTest, ResizeHandlersRunOnlyOnARealChangeOfSize) {
    platform::Surface& surface = site.UserControl();
    platform::PictureBox& frame = site.Picture1();

    surface.Size(1965, 855);
    frame.Move(10, 20);
    frame.Move(10, 20, 855, 375);
    frame.SetWidth(855);
    site.Text1().SetWidth(999);
    EXPECT_THAT(Take(), IsEmpty());

    surface.Size(2000.5f, 855);
    frame.SetHeight(400);
    frame.Move(0, 0, 457.5f);
    frame.Move(0, std::nullopt, std::nullopt, 401);
    EXPECT_THAT(Take(), ElementsAre("UserControl_Resize", "Picture1_Resize", "Picture1_Resize", "Picture1_Resize"));
    EXPECT_EQ(surface.Width(), 2000.5f);
    EXPECT_EQ(frame.Left(), 0);
    EXPECT_EQ(frame.Width(), 457.5f);
    EXPECT_EQ(frame.Height(), 401);
}

// The host's size is held to what the layout's arithmetic holds: from 0 to 8,000,000 twips,
// a NaN as 0, whatever lies between kept exactly as given.
TEST_F(HeadlessTest, SurfaceSizesAreHeldToWhatTheLayoutHolds) {
    platform::Surface& surface = site.UserControl();
    constexpr Twips kInfinity = std::numeric_limits<Twips>::infinity();
    const std::pair<Twips, Twips> cases[] = {
        {2000.5f, 2000.5f},
        {-10, 0},
        {-kInfinity, 0},
        {std::numeric_limits<Twips>::quiet_NaN(), 0},
        {1e9f, 8'000'000},
        {kInfinity, 8'000'000},
        {7'999'999.5f, 7'999'999.5f},
    };
    for (const auto& [given, held] : cases) {
        surface.Size(given, given);
        EXPECT_EQ(surface.Width(), held) << given;
        EXPECT_EQ(surface.Height(), held) << given;
    }
}

// ---- Text boxes written by program

TEST_F(HeadlessTest, TextWriteChangesOnlyWhenTheTextDiffers) {
    platform::TextBox& box = site.Text3();
    form.Select(site, Box::Text3, 1, 2);

    box.SetText("1998");
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 2);

    // The handler sees the new text with the caret at the start.
    handlers.actions["Text3_Change"] = [&] {
        log.push_back("seen " + box.Text() + " " + std::to_string(box.SelStart()));
    };
    box.SetText("200001");
    EXPECT_THAT(Take(), ElementsAre("Text3_Change", "seen 200001 0"));
    EXPECT_EQ(box.SelLength(), 0);
}

TEST_F(HeadlessTest, SelectionWritesAreClampedToTheText) {
    platform::TextBox& box = site.Text3();  // "1998"
    box.SetSelStart(3);
    box.SetSelLength(10);
    EXPECT_EQ(box.SelLength(), 1);
    box.SetSelStart(2);  // clears the selection
    EXPECT_EQ(box.SelLength(), 0);
    box.SetSelStart(9);
    EXPECT_EQ(box.SelStart(), 4);
    box.SetSelStart(-1);
    EXPECT_EQ(box.SelStart(), 0);
    box.SetSelLength(-5);
    EXPECT_EQ(box.SelLength(), 0);

    box.SetText("año");  // positions count characters, not bytes
    box.SetSelStart(3);
    EXPECT_EQ(box.SelStart(), 3);
}

// ---- Keystrokes

TEST_F(HeadlessTest, KeystrokeInABoxRunsSurfaceThenBoxThenEdit) {
    form.Focus(site, Box::Text1);
    form.Select(site, Box::Text1, 0, 1);
    Take();

    form.Type("5");
    EXPECT_THAT(Take(), ElementsAre("UserControl_KeyDown 53,0", "Text1_KeyDown 53,0", "UserControl_KeyPress 53",
                                    "Text1_Change", "UserControl_KeyUp 53,0"));
    EXPECT_EQ(Box1().Text(), "5");
    EXPECT_EQ(Box1().SelStart(), 1);
}

TEST_F(HeadlessTest, KeyAsciiSetToZeroDropsTheCharacter) {
    form.Focus(site, Box::Text1);
    Take();
    handlers.onKeyPress = [](int16_t& ascii) { ascii = 0; };

    form.Type("7");
    EXPECT_THAT(Take(), ElementsAre("UserControl_KeyDown 55,0", "Text1_KeyDown 55,0", "UserControl_KeyPress 55",
                                    "UserControl_KeyUp 55,0"));
    EXPECT_EQ(Box1().Text(), "1");
}

TEST_F(HeadlessTest, KeyDownArgumentsChangedBySurfaceReachTheBoxButNotKeyUp) {
    form.Focus(site, Box::Text3);
    form.Select(site, Box::Text3, 2);
    Take();
    handlers.onKeyDown = [](int16_t& code, int16_t& shift) {
        code = 46;  // Right becomes Delete
        shift = 4;
    };
    script::PressKey(form, "Right");
    EXPECT_THAT(Take(), ElementsAre("UserControl_KeyDown 39,0", "Text3_KeyDown 46,4", "Text3_Change",
                                    "UserControl_KeyUp 39,0"));
    EXPECT_EQ(site.Text3().Text(), "198");
}

TEST_F(HeadlessTest, SurfaceFocusRunsOnlyTheSurfaceHandlersAndNoFocusRunsNothing) {
    form.Focus(site);
    Take();
    form.Type("4");
    EXPECT_THAT(Take(), ElementsAre("UserControl_KeyDown 52,0", "UserControl_KeyPress 52", "UserControl_KeyUp 52,0"));
    script::PressKey(form, "Delete");
    EXPECT_THAT(Take(), ElementsAre("UserControl_KeyDown 46,0", "UserControl_KeyUp 46,0"));
    EXPECT_EQ(Box1().Text(), "1");

    form.FocusNone();
    Take();
    form.Type("4");
    script::PressKey(form, "Left");
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(HeadlessTest, KeysToADisabledControlDoNothing) {
    // Disabling the surface that has the focus takes the focus out of the control, and a
    // key then reaches none of its handlers.
    form.Focus(site);
    Take();
    site.UserControl().SetEnabled(false);
    form.Type("4");
    EXPECT_THAT(Take(), ElementsAre("UserControl_LostFocus"));
    EXPECT_EQ(Box1().Text(), "1");
}

// A disabled constituent takes no focus, as a window system refuses it to a
// disabled window (or one inside a disabled window); one that has the focus
// loses it when it is disabled, and the focus leaves the control.
TEST_F(HeadlessTest, ADisabledConstituentTakesNoFocus) {
    struct Case {
        const char* name;
        std::function<platform::Constituent*(HeadlessSite&)> disabled;  // null: the surface
        std::optional<Box> target;
        const char* focus;
    };
    const auto box = [](Box b) {
        return [b](HeadlessSite& s) -> platform::Constituent* {
            return b == Box::Text1 ? &s.Text1() : b == Box::Text2 ? &s.Text2() : &s.Text3();
        };
    };
    const Case cases[] = {
        {"the box itself", box(Box::Text2), Box::Text2, "none"},
        {"another box", box(Box::Text2), Box::Text1, "Text1"},
        {"the frame round the box", [](HeadlessSite& s) { return &s.Picture1(); }, Box::Text3, "none"},
        {"the surface, a box", nullptr, Box::Text1, "none"},
        {"the surface itself", nullptr, std::nullopt, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessForm f;
        HeadlessSite& s = f.AddSite("T1");
        std::vector<std::string> events;
        Recorder recorder("", events);
        s.Create(Design(), recorder);
        if (c.disabled) c.disabled(s)->SetEnabled(false);
        else s.UserControl().SetEnabled(false);
        f.Focus(s, c.target);
        if (std::string(c.focus) == "none") EXPECT_THAT(events, IsEmpty());
        EXPECT_EQ(script::ViewOf(f, s).focus, c.focus);
    }
}

TEST_F(HeadlessTest, DisablingWhatHasTheFocusTakesItOutOfTheControl) {
    form.Focus(site, Box::Text2);
    Take();
    site.Text1().SetEnabled(false);  // another box: the focus stays
    EXPECT_THAT(Take(), IsEmpty());
    site.Picture1().SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("Text2_LostFocus", "UserControl_LostFocus"));
    EXPECT_EQ(script::ViewOf(form, site).focus, "none");

    // A box that asks for the focus back while it loses it is refused: the move goes on.
    site.Picture1().SetEnabled(true);
    form.Focus(site, Box::Text2);
    Take();
    handlers.actions["Text2_LostFocus"] = [&] { site.Text2().SetFocus(); };
    site.UserControl().SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("Text2_LostFocus", "UserControl_LostFocus"));
    EXPECT_EQ(script::ViewOf(form, site).focus, "none");
    form.Type("4");
    EXPECT_THAT(Take(), IsEmpty());
}

struct EditCase {
    const char* name;
    const char* text;
    int32_t selStart, selLength;
    const char* key;  // a named key, or else typed text
    bool locked;
    const char* after;
    int32_t caret;
    int changes;
};

class BoxEditTest : public HeadlessTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(BoxEditTest, EditsTheBoxAsAUserWould) {
    const EditCase& c = GetParam();
    platform::TextBox& box = site.Text3();  // at most 4 characters when typed
    box.SetText(c.text);
    box.SetLocked(c.locked);
    form.Focus(site, Box::Text3);
    form.Select(site, Box::Text3, c.selStart, c.selLength);
    Take();

    if (!script::PressKey(form, c.key)) form.Type(c.key);

    EXPECT_EQ(box.Text(), c.after);
    EXPECT_EQ(box.SelStart(), c.caret);
    EXPECT_EQ(box.SelLength(), 0);
    int changes = 0;
    for (const std::string& entry : Take()) changes += entry == "Text3_Change";
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, BoxEditTest,
    ::testing::Values(EditCase{"InsertsAtCaret", "19", 1, 0, "5", false, "159", 2, 1},
                      EditCase{"ReplacesSelection", "1998", 1, 2, "0", false, "108", 2, 1},
                      EditCase{"SameDigitOverSelectionIsNoChange", "1998", 1, 1, "9", false, "1998", 2, 0},
                      EditCase{"MaxLengthRefusesALongerText", "1998", 4, 0, "7", false, "1998", 4, 0},
                      EditCase{"MaxLengthAllowsReplacingASelection", "1998", 0, 4, "7", false, "7", 1, 1},
                      EditCase{"MaxLengthCountsCharacters", "ñññ", 3, 0, "ñ", false, "ññññ", 4, 1},
                      EditCase{"LockedRefusesTyping", "19", 1, 0, "7", true, "19", 1, 0},
                      EditCase{"BackspaceDeletesBeforeCaret", "1998", 2, 0, "Backspace", false, "198", 1, 1},
                      EditCase{"BackspaceDeletesSelection", "1998", 1, 2, "Backspace", false, "18", 1, 1},
                      EditCase{"BackspaceAtStartDoesNothing", "1998", 0, 0, "Backspace", false, "1998", 0, 0},
                      EditCase{"LockedRefusesBackspace", "1998", 2, 0, "Backspace", true, "1998", 2, 0},
                      EditCase{"DeleteDeletesAfterCaret", "1998", 1, 0, "Delete", false, "198", 1, 1},
                      EditCase{"DeleteDeletesSelection", "1998", 0, 3, "Delete", false, "8", 0, 1},
                      EditCase{"DeleteAtEndDoesNothing", "1998", 4, 0, "Delete", false, "1998", 4, 0},
                      EditCase{"LockedRefusesDelete", "1998", 1, 0, "Delete", true, "1998", 1, 0},
                      EditCase{"LeftCollapsesToStart", "1998", 1, 2, "Left", false, "1998", 1, 0},
                      EditCase{"LeftMovesCaret", "1998", 1, 0, "Left", false, "1998", 0, 0},
                      EditCase{"LeftStopsAtStart", "1998", 0, 0, "Left", false, "1998", 0, 0},
                      EditCase{"RightCollapsesToEnd", "1998", 1, 2, "Right", false, "1998", 3, 0},
                      EditCase{"RightMovesCaret", "1998", 3, 0, "Right", false, "1998", 4, 0},
                      EditCase{"RightStopsAtEnd", "1998", 4, 0, "Right", false, "1998", 4, 0},
                      EditCase{"HomeGoesToStart", "1998", 2, 2, "Home", false, "1998", 0, 0},
                      EditCase{"EndGoesToEnd", "1998", 0, 2, "End", false, "1998", 4, 0},
                      EditCase{"EnterTypesNothing", "1998", 0, 0, "Enter", false, "1998", 0, 0},
                      EditCase{"DeleteCountsCharacters", "añob", 1, 0, "Delete", false, "aob", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessTest, ProgramWritesAreNotLimitedByMaxLength) {
    Box1().SetText("12345");
    EXPECT_EQ(Box1().Text(), "12345");
}

TEST_F(HeadlessTest, TypedCharactersUseUsKeyboardCodes) {
    form.Focus(site);
    Take();
    form.Type("aA/-.,5 ñ");
    std::vector<std::string> downs;
    for (const std::string& entry : Take())
        if (entry.rfind("UserControl_KeyDown", 0) == 0 || entry.rfind("UserControl_KeyPress", 0) == 0)
            downs.push_back(entry.substr(entry.find(' ') + 1));
    EXPECT_THAT(downs, ElementsAre("65,0", "97", "65,1", "65", "191,0", "47", "189,0", "45", "190,0", "46", "188,0",
                                   "44", "53,0", "53", "32,0", "32", "0,0", "241"));
}

// ---- Focus

TEST_F(HeadlessTest, FocusMovesRaiseLostThenGot) {
    struct Step {
        bool outside;            // the focus leaves every control
        std::optional<Box> box;  // else: this box, or the surface
        std::vector<std::string> events;
        const char* focus;
    };
    const Step steps[] = {
        {false, Box::Text2, {"Text2_GotFocus"}, "Text2"},
        {false, Box::Text2, {}, "Text2"},
        {false, Box::Text1, {"Text2_LostFocus", "Text1_GotFocus"}, "Text1"},
        {false, std::nullopt, {"Text1_LostFocus"}, "surface"},
        {false, Box::Text3, {"Text3_GotFocus"}, "Text3"},
        {true, std::nullopt, {"Text3_LostFocus", "UserControl_LostFocus"}, "none"},
        {false, std::nullopt, {"UserControl_GotFocus"}, "surface"},
        {true, std::nullopt, {"UserControl_LostFocus"}, "none"},
    };
    int i = 0;
    for (const Step& s : steps) {
        if (s.outside) {
            form.FocusNone();
        } else {
            form.Focus(site, s.box);
        }
        EXPECT_EQ(Take(), s.events) << "step " << i;
        EXPECT_EQ(script::ViewOf(form, site).focus, s.focus) << "step " << i;
        ++i;
    }
}

TEST_F(HeadlessTest, FocusMovesBetweenControls) {
    std::vector<std::string> otherLog;
    Recorder other("T2.", otherLog);
    HeadlessSite& second = form.AddSite("T2");
    second.Create(Design(), other);

    form.Focus(site, Box::Text1);
    Take();
    form.Focus(second, Box::Text3);
    EXPECT_THAT(Take(), ElementsAre("Text1_LostFocus", "UserControl_LostFocus"));
    EXPECT_THAT(otherLog, ElementsAre("T2.Text3_GotFocus"));
    EXPECT_EQ(script::ViewOf(form, site).focus, "none");
    EXPECT_EQ(script::ViewOf(form, second).focus, "Text3");
}

TEST_F(HeadlessTest, BoxSetFocusFromTheControl) {
    Box1().SetFocus();  // from outside: only the box's GotFocus
    EXPECT_THAT(Take(), ElementsAre("Text1_GotFocus"));
    site.Text3().SetFocus();
    EXPECT_THAT(Take(), ElementsAre("Text1_LostFocus", "Text3_GotFocus"));
    EXPECT_EQ(site.UserControl().ActiveControl(), &site.Text3());
}

TEST_F(HeadlessTest, SurfaceGotFocusCanHandTheFocusToABox) {
    handlers.actions["UserControl_GotFocus"] = [&] { Box1().SetFocus(); };
    EXPECT_EQ(site.UserControl().ActiveControl(), nullptr);
    form.Focus(site);
    EXPECT_THAT(Take(), ElementsAre("UserControl_GotFocus", "Text1_GotFocus"));
    EXPECT_EQ(site.UserControl().ActiveControl(), &Box1());
}

TEST_F(HeadlessTest, FocusMoveInsideBoxLostFocusReplacesTheMove) {
    form.Focus(site, Box::Text1);
    Take();
    handlers.actions["Text1_LostFocus"] = [&] { Box1().SetFocus(); };
    form.Focus(site, Box::Text2);
    EXPECT_THAT(Take(), ElementsAre("Text1_LostFocus", "Text1_GotFocus"));
    EXPECT_EQ(script::ViewOf(form, site).focus, "Text1");

    // Leaving the control: the surface's LostFocus never comes.
    form.FocusNone();
    EXPECT_THAT(Take(), ElementsAre("Text1_LostFocus", "Text1_GotFocus"));
    EXPECT_EQ(script::ViewOf(form, site).focus, "Text1");
}

TEST_F(HeadlessTest, FocusMoveInsideSurfaceLostFocusReplacesTheMove) {
    form.Focus(site, Box::Text2);
    Take();
    handlers.actions["UserControl_LostFocus"] = [&] { site.Text3().SetFocus(); };
    form.FocusNone();
    EXPECT_THAT(Take(), ElementsAre("Text2_LostFocus", "UserControl_LostFocus", "Text3_GotFocus"));
    EXPECT_EQ(script::ViewOf(form, site).focus, "Text3");
}

TEST_F(HeadlessTest, AMessageBoxDoesNotMoveTheFocus) {
    form.Focus(site, Box::Text2);
    Take();
    site.MsgBox("El día no es válido");
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_THAT(observer.lines, ElementsAre("MsgBox T1 El día no es válido"));
    EXPECT_EQ(script::ViewOf(form, site).focus, "Text2");
}

// ---- The barrier around handlers

TEST_F(HeadlessTest, AnErrorLeavingAHandlerIsReportedAndTheFrameworkGoesOn) {
    handlers.actions["Text2_Change"] = [] { throw Error(kTypeMismatch); };
    handlers.actions["UserControl_Resize"] = [] { throw std::runtime_error("boom"); };
    site.Text2().SetText("7");
    site.UserControl().Size(100, 100);
    EXPECT_EQ(site.Text2().Text(), "7");
    EXPECT_THAT(observer.lines,
                ElementsAre("Unhandled T1.Text2_Change 13: Type mismatch", "Unhandled T1.UserControl_Resize 5: boom"));
}

TEST_F(HeadlessTest, LifetimeCallsRunTheirHandlersBehindTheBarrier) {
    handlers.actions["UserControl_Initialize"] = [] { throw Error(kOverflow); };
    site.InitNew();
    bag::MemoryBag bag;
    bag.Set("Key", "stored");
    site.Load(bag);
    bag::MemoryBag saved;
    site.Save(saved);
    EXPECT_THAT(Take(), ElementsAre("UserControl_Initialize", "UserControl_InitProperties", "UserControl_Initialize",
                                    "UserControl_ReadProperties stored", "UserControl_WriteProperties"));
    EXPECT_EQ(saved.ReadProperty("Key", ""), Variant("written"));
    EXPECT_THAT(observer.lines, ElementsAre("Unhandled T1.UserControl_Initialize 6: Overflow",
                                            "Unhandled T1.UserControl_Initialize 6: Overflow"));
}

TEST_F(HeadlessTest, RunawayHandlerRecursionStopsWithError28) {
    int changes = 0;
    handlers.actions["Text1_Change"] = [&] {
        ++changes;
        Box1().SetText(std::to_string(changes));
    };
    Box1().SetText("start");
    EXPECT_EQ(changes, 200);
    EXPECT_THAT(observer.lines, ElementsAre("Unhandled T1.Text1_Change 28: Out of stack space"));
    // The guard unwinds completely: the next write runs its handler again.
    handlers.actions.clear();
    Box1().SetText("again");
    EXPECT_EQ(Take().back(), "Text1_Change");
}

// Each control nests within its own bound: two controls whose Change handlers
// write each other both reach it. The write past the first one's bound fails in
// the handler of the second, which reports it.
TEST_F(HeadlessTest, EachControlNestsItsHandlersWithinItsOwnBound) {
    std::vector<std::string> otherLog;
    Recorder otherHandlers{"T2.", otherLog};
    HeadlessSite& other = form.AddSite("T2");
    other.Create(Design(), otherHandlers);
    int mine = 0, theirs = 0;
    handlers.actions["Text1_Change"] = [&] { other.Text1().SetText("T1 wrote " + std::to_string(++mine)); };
    otherHandlers.actions["Text1_Change"] = [&] { Box1().SetText(std::to_string(++theirs)); };
    Box1().SetText("start");
    EXPECT_EQ(mine, 200);
    EXPECT_EQ(theirs, 200);
    EXPECT_THAT(observer.lines, ElementsAre("Unhandled T2.Text1_Change 28: Out of stack space"));
}

// ---- Events to the host

TEST_F(HeadlessTest, RaiseEventPassesTheSameArgumentsToEachSinkInOrder) {
    std::vector<std::string> seen;
    site.Advise([&](EventId id, std::span<int16_t> args) {
        seen.push_back("first " + std::to_string(static_cast<int>(id)) + " " + std::to_string(args[0]));
        args[0] = 0;
    });
    site.Advise([&](EventId, std::span<int16_t> args) {
        seen.push_back("second " + std::to_string(args[0]));
        args[1] = 9;
    });
    int16_t args[] = {39, 1};
    site.RaiseEvent(EventId::KeyDown, args);
    EXPECT_THAT(seen, ElementsAre("first 2 39", "second 0"));
    EXPECT_EQ(args[0], 0);
    EXPECT_EQ(args[1], 9);
}

TEST_F(HeadlessTest, EventNestingPast64IsRefusedWithError28) {
    int depth = 0;
    site.Advise([&](EventId, std::span<int16_t>) {
        ++depth;
        site.RaiseEvent(EventId::Change, {});
    });
    EXPECT_EQ(ErrorNumber([&] { site.RaiseEvent(EventId::Change, {}); }), kOutOfStackSpace);
    EXPECT_EQ(depth, 64);

    depth = 0;
    HeadlessSite& other = form.AddSite("T2");
    other.Advise([&](EventId, std::span<int16_t>) { ++depth; });
    other.RaiseEvent(EventId::Change, {});
    EXPECT_EQ(depth, 1);
}

// ---- Members by name

TEST_F(HeadlessTest, MembersByNameReadTheConstituents) {
    struct Case {
        platform::Constituent* c;
        const char* member;
        Variant value;
    };
    site.Text2().SetText("12");
    form.Select(site, Box::Text2, 1, 1);
    const Case cases[] = {
        {&site.Text2(), "Text", Variant("12")},
        {&site.Text2(), "selstart", Variant(int32_t{1})},
        {&site.Text2(), "SELLENGTH", Variant(int32_t{1})},
        {&site.Text2(), "Locked", Variant(false)},
        {&site.Text2(), "BackColor", Variant(Sys(5))},
        {&site.Text2(), "ForeColor", Variant(Sys(8))},
        {&site.Text2(), "Left", Variant(300.0f)},
        {&site.Text2(), "Width", Variant(200.0f)},
        {&site.Text2(), "Enabled", Variant(true)},
        {&site.Text2(), "Name", Variant("Text2")},
        {&site.Label2(), "Caption", Variant("/")},
        {&site.Label2(), "Width", Variant(60.0f)},
        {&site.Label2(), "Top", Variant(0.0f)},
        {&site.Picture1(), "BorderStyle", Variant(int32_t{0})},
        {&site.Picture1(), "BackColor", Variant(Sys(5))},
        {&site.Picture1(), "ScaleWidth", Variant(855.0f)},
        {&site.Picture1(), "Height", Variant(375.0f)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.c->Get(c.member), c.value) << c.c->Name() << "." << c.member;
    EXPECT_EQ(site.Text3().DefaultValue(), Variant("1998"));
    EXPECT_EQ(site.Label1().DefaultValue(), Variant("/"));
    EXPECT_EQ(*site.Text1().Get("Font").object(), site.UserControl().Font());
}

TEST_F(HeadlessTest, MissingMembersFailWith438) {
    struct Case {
        platform::Constituent* c;
        const char* member;
    };
    const Case cases[] = {
        {&site.Label1(), "SelStart"}, {&site.Label1(), "BackColor"}, {&site.Label1(), "Text"},
        {&site.Picture1(), "Font"},   {&site.Picture1(), "Text"},    {&site.Text1(), "Caption"},
        {&site.Text1(), "Nonsense"},  {&site.Text1(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorNumber([&] { c.c->Get(c.member); }), kObjectDoesNotSupport) << c.member;
        EXPECT_EQ(ErrorNumber([&] { c.c->Let(c.member, int16_t{0}); }), kObjectDoesNotSupport) << c.member;
    }
    EXPECT_EQ(ErrorNumber([&] { site.Picture1().DefaultValue(); }), kObjectDoesNotSupport);
    EXPECT_EQ(ErrorNumber([&] { site.Text1().Let("Name", "x"); }), kObjectDoesNotSupport);
}

TEST_F(HeadlessTest, MemberWritesByNameActAsTheTypedOnes) {
    platform::TextBox& box = site.Text2();
    box.Let("text", "10");
    box.Let("SelStart", int16_t{1});
    box.Let("SelLength", 5.0);
    box.Let("ForeColor", int32_t{255});
    box.Let("Width", int16_t{150});
    box.Let("Enabled", false);
    EXPECT_EQ(box.Text(), "10");
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 1);
    EXPECT_EQ(box.Get("ForeColor"), Variant(int32_t{255}));
    EXPECT_EQ(box.Width(), 150);
    EXPECT_FALSE(box.Enabled());
    EXPECT_EQ(ErrorNumber([&] { box.Let("Width", "wide"); }), kTypeMismatch);

    site.Picture1().Let("Width", 1000.0);
    site.Picture1().Call("Move", std::vector<Variant>{Variant(5.0), Variant::Missing(), Variant(1000.0)});
    EXPECT_EQ(site.Picture1().Left(), 5);
    EXPECT_THAT(Take(), ElementsAre("Text2_Change", "Picture1_Resize"));
}

TEST_F(HeadlessTest, FontByNameAssignsTheObjectAndRefitsALabel) {
    const FontRef big = MakeFont({"MS Sans Serif", 16.5});
    site.Label1().Let("Font", ObjectRef(big));
    EXPECT_EQ(*site.Label1().Get("Font").object(), big);
    EXPECT_EQ(site.Label1().Width(), 120);
    site.Label1().SetCaption("--");
    EXPECT_EQ(site.Label1().Width(), 240);
    EXPECT_EQ(site.Label1().Height(), 195);

    site.Text1().Let("Font", ObjectRef(big));
    EXPECT_EQ(*site.Text1().Get("Font").object(), big);
    EXPECT_EQ(site.Text1().Width(), 200);  // a box's width stays as set
    EXPECT_EQ(ErrorNumber([&] { site.Text1().Let("Font", "Arial"); }), kTypeMismatch);
    struct NotAFont final : Object {
        std::string_view TypeName() const override { return "Menu"; }
    };
    EXPECT_EQ(ErrorNumber([&] { site.Text1().Let("Font", ObjectRef(std::make_shared<NotAFont>())); }), kTypeMismatch);
}

TEST_F(HeadlessTest, RefuseMemberMakesThatWriteFail) {
    site.RefuseMember("Label2", "ForeColor", Error(kInvalidPropertyValue));
    EXPECT_EQ(ErrorNumber([&] { site.Label2().Let("forecolor", int32_t{1}); }), kInvalidPropertyValue);
    EXPECT_NO_THROW(site.Label1().Let("ForeColor", int32_t{1}));
    EXPECT_NO_THROW(site.Label2().Let("Width", 10.0));
    EXPECT_NO_THROW(site.Label2().Get("ForeColor"));
}

TEST_F(HeadlessTest, PopupMenuPassesItsArgumentsOn) {
    site.UserControl().PopupMenu(Variant("menu"), Variant::Missing(), int16_t{5}, Variant::Missing(),
                                 Variant::Missing());
    EXPECT_THAT(observer.popupArgs, ElementsAre(Variant("menu"), Variant::Missing(), Variant(int16_t{5}),
                                                Variant::Missing(), Variant::Missing()));
}

// ---- Container, extender, ambient

TEST_F(HeadlessTest, ExtenderIsFoundThroughTheParentAndCarriesOneBinding) {
    const Variant name[] = {Variant(site.AmbientDisplayName())};
    const Variant extender = site.UserControl().Parent().Call("Controls", name);
    ASSERT_NE(extender.object(), nullptr);
    Object& ext = **extender.object();
    EXPECT_EQ(ext.Get("Name"), Variant("T1"));

    const Variant index[] = {Variant(int16_t{0})};
    const Variant binding = ext.Call("DataBindings", index);
    ASSERT_NE(binding.object(), nullptr);
    (*binding.object())->Let("DataChanged", true);
    (*binding.object())->Let("DataChanged", true);
    (*binding.object())->Let("DataChanged", false);
    EXPECT_THAT(observer.lines, ElementsAre("DataChanged T1", "DataChanged T1"));

    const Variant badIndex[] = {Variant(int16_t{1})};
    EXPECT_EQ(ErrorNumber([&] { ext.Call("DataBindings", badIndex); }), kInvalidProcedureCall);
    const Variant unknown[] = {Variant("T9")};
    EXPECT_EQ(ErrorNumber([&] { site.UserControl().Parent().Call("Controls", unknown); }), kInvalidProcedureCall);

    site.BreakExtender(Error(kObjectDoesNotSupport));
    EXPECT_EQ(ErrorNumber([&] { site.UserControl().Parent().Call("Controls", name); }), kObjectDoesNotSupport);
    site.BreakExtender(std::nullopt);
    EXPECT_NO_THROW(site.UserControl().Parent().Call("Controls", name));
}

TEST_F(HeadlessTest, ControlsFindsAControlByItsNameAsNamesCompare) {
    HeadlessSite& numbered = form.AddSite("7");
    const auto extenderName = [&](std::string_view member, const Variant& argument) {
        const Variant extender = site.UserControl().Parent().Call(member, std::span<const Variant>(&argument, 1));
        return (*extender.object())->Get("Name");
    };
    EXPECT_EQ(extenderName("Controls", Variant("t1")), Variant("T1"));
    EXPECT_EQ(extenderName("CONTROLS", Variant("T1")), Variant("T1"));
    // Not a text: the argument is read as one.
    EXPECT_EQ(extenderName("Controls", Variant(int16_t{7})), Variant(numbered.ControlName()));
    EXPECT_EQ(ErrorNumber([&] { extenderName("Controls", Variant::Null()); }), kTypeMismatch);
}

TEST_F(HeadlessTest, TheDisplayNameIsWrittenOverWhatTheTextHeld) {
    HeadlessSite& longer = form.AddSite("FechaDeNacimientoDelAsegurado_01");
    std::string name = "a text longer than the name it is given";
    site.AmbientDisplayNameInto(name);
    EXPECT_EQ(name, "T1");
    longer.AmbientDisplayNameInto(name);
    EXPECT_EQ(name, longer.AmbientDisplayName());
}

TEST_F(HeadlessTest, AmbientPropertiesComeFromTheForm) {
    EXPECT_EQ(site.AmbientDisplayName(), "T1");
    EXPECT_TRUE(site.AmbientUserMode());
    form.SetUserMode(false);
    EXPECT_FALSE(site.AmbientUserMode());

    const FontRef a = site.AmbientFont();
    const FontRef b = site.AmbientFont();
    EXPECT_NE(a, b);  // the container's font is never handed out itself
    EXPECT_EQ(a->Description(), FontDescription{});
    a->Description().size = 20;
    EXPECT_EQ(site.AmbientFont()->Description().size, 8.25);
}

TEST_F(HeadlessTest, PropertyChangedIsReported) {
    site.PropertyChanged("Dia");
    EXPECT_THAT(observer.lines, ElementsAre("PropertyChanged T1.Dia"));
}

class FakeForm final : public platform::Form {
public:
    explicit FakeForm(bool closes) : closes_(closes) {}
    std::vector<std::string> calls;

    std::string_view Name() const override { return "AcercaDe"; }
    Twips Left() const override { return 0; }
    Twips Top() const override { return 0; }
    Twips Width() const override { return 100; }
    Twips Height() const override { return 100; }
    std::span<const platform::FormElement> Elements() const override { return {}; }
    void Load(Twips w, Twips h) override {
        calls.push_back("Load " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
        loaded_ = true;
    }
    bool IsLoaded() const override { return loaded_; }
    void KeyPress(int16_t key) override {
        calls.push_back("KeyPress " + std::to_string(key));
        if (closes_) loaded_ = false;
    }
    void Click(std::string_view) override {}

private:
    bool closes_;
    bool loaded_ = false;
};

TEST_F(HeadlessTest, ShowModalLoadsShowsRunsAndCloses) {
    FakeForm about(true);
    site.ShowModal(about);
    EXPECT_THAT(about.calls, ElementsAre("Load 15360x11520", "KeyPress 13"));
    EXPECT_THAT(observer.lines, ElementsAre("Shown AcercaDe", "Closed AcercaDe"));

    FakeForm stubborn(false);
    site.ShowModal(stubborn);
    EXPECT_THAT(stubborn.calls, ElementsAre("Load 15360x11520", "KeyPress 13", "KeyPress 27"));
}

TEST_F(HeadlessTest, ViewReadsWhatShowPrints) {
    site.UserControl().SetBorderStyle(1);
    site.Text2().SetText("4");
    site.Text2().SetLocked(true);
    form.Focus(site, Box::Text2);
    form.Select(site, Box::Text2, 1);
    const script::ControlView view = script::ViewOf(form, site);
    EXPECT_EQ(view.width, 1965);
    EXPECT_EQ(view.scaleWidth, 1905);
    EXPECT_EQ(view.borderStyle, 1);
    EXPECT_EQ(view.picture1.left, 960);
    EXPECT_EQ(view.picture1.backColor, Sys(5));
    EXPECT_EQ(view.text2.text, "4");
    EXPECT_EQ(view.text2.selStart, 1);
    EXPECT_TRUE(view.text2.locked);
    EXPECT_EQ(view.label2.text, "/");
    EXPECT_EQ(view.focus, "Text2");
}

}  // namespace
}  // namespace tarvik::headless
