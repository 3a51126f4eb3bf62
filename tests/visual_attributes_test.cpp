// The control's look and input state as a host sees it: where the border is
// drawn and what it does to the layout, the colours and the font reaching the
// constituents, enabled and locked, and the context menu passed on.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <tarvik/server/dispatch.hpp>
#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

using script::ControlView;

constexpr platform::Colour kLabelDesignColour = static_cast<platform::Colour>(0x80000012u);

class VisualAttributesTest : public ControlTest {
protected:
    platform::Constituent& Member(std::string_view name, const std::string& control = "T1") {
        for (platform::Constituent* c : Site(control).UserControl().Controls())
            if (c->Name() == name) return *c;
        ADD_FAILURE() << "no constituent " << name;
        return *Site(control).UserControl().Controls().front();
    }

    // Enabled of the surface and of each constituent, in the framework's order.
    std::string EnabledStates(const std::string& control = "T1") {
        std::string out = Site(control).UserControl().Enabled() ? "surface" : "-";
        for (platform::Constituent* c : Site(control).UserControl().Controls())
            out += std::string(" ") + (c->Enabled() ? std::string(c->Name()) : "-");
        return out;
    }

    // An element's whole state, to show that a write left it alone.
    static std::string Shape(const script::ElementView& e) {
        return std::to_string(e.left) + "," + std::to_string(e.top) + "," + std::to_string(e.width) + "," +
               std::to_string(e.height) + "," + e.text + "," + std::to_string(e.borderStyle) + "," +
               std::to_string(e.backColor) + " ";
    }
    static std::string Labels(const ControlView& v) { return Shape(v.label1) + Shape(v.label2); }

    std::vector<std::string> Notices() const { return recorder.Only("PropertyChanged"); }
};

// ---- Border and appearance

TEST_F(VisualAttributesTest, BorderIsDrawnByTheSurfaceOnlyFor3dAndByTheFrameOtherwise) {
    struct Case {
        int32_t borderStyle, appearance;
        int32_t surfaceBorder, frameBorder;
        float inset, firstTop;
    };
    // Any non-zero BorderStyle is a border; only Appearance 1 is three-dimensional.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},    {0, 1, 0, 0, 0, -30}, {0, 2, 0, 0, 0, 0},     {1, 1, 1, 0, 30, -30}, {1, 0, 0, 1, 0, 0},
        {2, 1, 1, 0, 30, -30}, {2, 2, 0, 1, 0, 0},   {-1, 1, 1, 0, 30, -30}, {1, -1, 0, 1, 0, 0},
    };
    Tarvik& t = Place();
    for (const Case& c : cases) {
        SCOPED_TRACE("BorderStyle " + std::to_string(c.borderStyle) + ", Appearance " + std::to_string(c.appearance));
        recorder.Clear();
        t.SetBorderStyle(c.borderStyle);
        t.SetAppearance(c.appearance);

        EXPECT_EQ(t.BorderStyle(), c.borderStyle);
        EXPECT_EQ(t.Appearance(), c.appearance);
        const ControlView v = View(Site());
        EXPECT_EQ(v.borderStyle, c.surfaceBorder);
        EXPECT_EQ(v.picture1.borderStyle, c.frameBorder);
        EXPECT_EQ(v.scaleWidth, v.width - 2 * c.inset);
        EXPECT_EQ(v.picture1.left, c.inset);
        EXPECT_EQ(v.picture1.top, c.inset);
        EXPECT_EQ(v.picture1.width, v.width - 2 * c.inset);
        EXPECT_EQ(v.picture1.height, v.height - 2 * c.inset);
        EXPECT_EQ(v.text1.top, c.firstTop);
        EXPECT_EQ(Notices(),
                  (std::vector<std::string>{"PropertyChanged T1.BorderStyle", "PropertyChanged T1.Appearance"}));
    }
}

TEST_F(VisualAttributesTest, SwitchingABorderedControlBetween3dAndFlatMovesInsetAndOffset) {
    struct Case {
        int32_t alignmentV;
        float top3d, topFlat;
    };
    // 3-D: frame 795 high, row top -30, (795 - 260) / 2 = 267.5 -> 268, 795 - 230.
    // Flat: frame 855 high, no offset, (855 - 200) / 2 = 327.5 -> 328, 855 - 200.
    const Case cases[] = {{tvTop, -30, 0}, {tvMiddle, 268, 328}, {tvBottom, 565, 655}};
    Tarvik& t = Place();
    for (const Case& c : cases) {
        SCOPED_TRACE("AlignmentV " + std::to_string(c.alignmentV));
        t.SetAlignmentV(c.alignmentV);
        for (const int32_t appearance : {tvFlat, tv3d}) {
            SCOPED_TRACE(appearance == tv3d ? "3-D" : "flat");
            t.SetAppearance(appearance);
            const bool is3d = appearance == tv3d;
            const ControlView v = View(Site());
            EXPECT_EQ(v.width, 1965);
            EXPECT_EQ(v.height, 855);
            EXPECT_EQ(v.borderStyle, is3d ? 1 : 0);
            EXPECT_EQ(v.picture1.borderStyle, is3d ? 0 : 1);
            EXPECT_EQ(v.scaleWidth, is3d ? 1905 : 1965);
            EXPECT_EQ(v.picture1.left, is3d ? 30 : 0);
            EXPECT_EQ(v.picture1.top, is3d ? 30 : 0);
            EXPECT_EQ(v.picture1.width, is3d ? 1905 : 1965);
            EXPECT_EQ(v.picture1.height, is3d ? 795 : 855);
            const float top = is3d ? c.top3d : c.topFlat;
            for (const auto* e : {&v.text1, &v.text2, &v.text3, &v.label1, &v.label2}) EXPECT_EQ(e->top, top);
            EXPECT_EQ(v.text1.left, 15);
        }
    }
}

// ---- Colours

TEST_F(VisualAttributesTest, BackColorReachesFrameAndBoxesAsTheSurfaceHoldsIt) {
    Tarvik& t = Place();
    const std::string labels = Labels(View(Site()));
    for (const platform::Colour colour :
         {platform::Colour{0x00C0C0C0}, platform::Colour{0}, static_cast<platform::Colour>(0x8000000Fu)}) {
        SCOPED_TRACE(colour);
        recorder.Clear();
        t.SetBackColor(colour);
        EXPECT_EQ(t.BackColor(), colour);
        EXPECT_EQ(Site().UserControl().BackColor(), colour);
        EXPECT_EQ(Site().Picture1().BackColor(), colour);
        for (const Box box : {Box::Text1, Box::Text2, Box::Text3}) EXPECT_EQ(BoxOf(box).BackColor(), colour);
        EXPECT_EQ(Notices(), std::vector<std::string>{"PropertyChanged T1.BackColor"});
    }
    // The labels are transparent: nothing of theirs changes.
    EXPECT_EQ(Labels(View(Site())), labels);
}

TEST_F(VisualAttributesTest, ForeColorReachesBoxesAndLabelsByNameButNotTheFrame) {
    Tarvik& t = Place();
    // The initial ForeColor is stored only: the labels still show their design colour.
    EXPECT_EQ(t.ForeColor(), kWindowText);
    EXPECT_EQ(Member("Label1").Get("ForeColor"), Variant(kLabelDesignColour));

    t.SetForeColor(0x000000FF);
    EXPECT_EQ(t.ForeColor(), 0x000000FF);
    for (const char* name : {"Text1", "Text2", "Text3", "Label1", "Label2"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Member(name).Get("ForeColor"), Variant(int32_t{0x000000FF}));
    }
    EXPECT_EQ(Member("Picture1").Get("ForeColor"), Variant(kWindowText));
    EXPECT_EQ(Notices(), std::vector<std::string>{"PropertyChanged T1.ForeColor"});
}

TEST_F(VisualAttributesTest, ForeColorRefusedByAConstituentEndsTheWriteWithThatError) {
    Tarvik& t = Place();
    Site().RefuseMember("Text2", "ForeColor", Error(kInvalidPropertyValue));
    try {
        t.SetForeColor(0x000000FF);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), kInvalidPropertyValue);
    }
    EXPECT_EQ(t.ForeColor(), 0x000000FF);  // stored before the walk
    EXPECT_EQ(Member("Text1").Get("ForeColor"), Variant(int32_t{0x000000FF}));
    EXPECT_EQ(Member("Text3").Get("ForeColor"), Variant(kWindowText));
    EXPECT_EQ(Member("Label1").Get("ForeColor"), Variant(kLabelDesignColour));
    EXPECT_TRUE(Notices().empty());
}

// ---- Font

TEST_F(VisualAttributesTest, FontIsSharedWithTheConstituentsAndResizesTheRow) {
    struct Case {
        double size;
        int16_t autoSize;
        float text1, text2, text3, label;  // widths of "15", "4", "1998", "/"
        float frameWidth, frameHeight;
    };
    // Half a point size halves every width: FieldsWidth 472.5 rounds to 472, + 55.
    // Twice the size: FieldsWidth 1890, + 55 = 1945. Without AutoSize the frame only grows.
    const Case cases[] = {
        {16.5, kFalse, 420, 210, 840, 120, 1945, 795},
        {16.5, kTrue, 420, 210, 840, 120, 1945, 200},
        {4.125, kFalse, 105, 52.5, 210, 30, 1905, 795},
        {4.125, kTrue, 105, 52.5, 210, 30, 527, 200},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(name + ": size " + std::to_string(c.size) + (c.autoSize ? ", AutoSize" : ""));
        Tarvik& t = Place(name);
        t.SetAutoSize(c.autoSize);
        recorder.Clear();
        const FontRef font = MakeFont({.name = "MS Sans Serif", .size = c.size});

        t.SetFont(font);

        EXPECT_EQ(t.Font(), font);
        for (const char* member : {"Text1", "Text2", "Text3", "Label1", "Label2"}) {
            const Variant shared = Member(member, name).Get("Font");
            ASSERT_NE(shared.object(), nullptr) << member;
            EXPECT_EQ(shared.object()->get(), font.get()) << member;
        }
        const ControlView v = View(Site(name));
        EXPECT_EQ(v.text1.width, c.text1);
        EXPECT_EQ(v.text2.width, c.text2);
        EXPECT_EQ(v.text3.width, c.text3);
        EXPECT_EQ(v.label1.width, c.label);
        EXPECT_EQ(v.label2.width, c.label);
        EXPECT_EQ(v.picture1.width, c.frameWidth);
        EXPECT_EQ(v.picture1.height, c.frameHeight);
        EXPECT_EQ(v.width, c.frameWidth + 60);
        EXPECT_EQ(v.height, c.frameHeight + 60);
        EXPECT_EQ(Notices(), std::vector<std::string>{"PropertyChanged " + name + ".Font"});
    }
}

TEST_F(VisualAttributesTest, NullFontIsRefusedWithError380AndChangesNothing) {
    Tarvik& t = Place();
    const FontRef before = t.Font();
    try {
        t.SetFont(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), kInvalidPropertyValue);
    }
    EXPECT_EQ(t.Font(), before);
    EXPECT_EQ(Member("Text1").Get("Font").object()->get(), before.get());
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(VisualAttributesTest, FontRefusedByAConstituentLeavesTheSurfaceWithTheNewFontOnly) {
    Tarvik& t = Place();
    const FontRef before = t.Font();
    const FontRef font = MakeFont({.name = "Arial", .size = 12});
    Site().RefuseMember("Text2", "Font", Error(kInvalidPropertyValue));
    try {
        t.SetFont(font);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), kInvalidPropertyValue);
    }
    EXPECT_EQ(t.Font(), font);
    EXPECT_EQ(Member("Text1").Get("Font").object()->get(), font.get());
    for (const char* member : {"Text2", "Text3", "Label1", "Label2"})
        EXPECT_EQ(Member(member).Get("Font").object()->get(), before.get()) << member;
    EXPECT_TRUE(Notices().empty());
}

// ---- Enabled

TEST_F(VisualAttributesTest, EnabledReachesTheSurfaceAndEveryConstituent) {
    Tarvik& t = Place();
    struct Case {
        int16_t value;
        const char* states;
    };
    const Case cases[] = {
        {kFalse, "- - - - - - -"},
        {kTrue, "surface Picture1 Text1 Text2 Text3 Label1 Label2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        recorder.Clear();
        t.SetEnabled(c.value);
        EXPECT_EQ(t.Enabled(), c.value);
        EXPECT_EQ(EnabledStates(), c.states);
        EXPECT_EQ(View(Site()).enabled, c.value != kFalse);
        EXPECT_EQ(Notices(), std::vector<std::string>{"PropertyChanged T1.Enabled"});
    }
}

TEST_F(VisualAttributesTest, EnabledErrorOtherThan438IsShownOnceAndEndsTheWriteQuietly) {
    const Error refusals[] = {Error(kInvalidPropertyValue), Error(7, "Sin memoria"), Error(kTypeMismatch)};
    int n = 0;
    for (const Error& refusal : refusals) {
        const std::string name = "T" + std::to_string(++n);
        SCOPED_TRACE(refusal.Number());
        Tarvik& t = Place(name);
        Site(name).RefuseMember("Text2", "Enabled", refusal);

        EXPECT_NO_THROW(t.SetEnabled(kFalse));

        EXPECT_EQ(recorder.lines, std::vector<std::string>{"MsgBox " + std::string(refusal.Description())});
        // Controls lists Picture1, Text1, Text2, ...: those before the refusal were reached.
        EXPECT_EQ(EnabledStates(name), "- - - Text2 Text3 Label1 Label2");
        EXPECT_EQ(t.Enabled(), kFalse);
    }
}

TEST_F(VisualAttributesTest, EnabledSkipsAMemberWithoutTheProperty) {
    Tarvik& t = Place();
    Site().RefuseMember("Text2", "Enabled", Error(kObjectDoesNotSupport));
    t.SetEnabled(kFalse);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"PropertyChanged T1.Enabled"});
    EXPECT_EQ(EnabledStates(), "- - - Text2 - - -");
    EXPECT_EQ(t.Enabled(), kFalse);
}

// ---- Locked

TEST_F(VisualAttributesTest, LockedBoxesRefuseTypingAndFrameAndLabelsStayAsTheyWere) {
    Tarvik& t = Place();
    const std::string untouched = Shape(View(Site()).picture1) + Labels(View(Site()));

    t.SetLocked(kTrue);
    EXPECT_EQ(t.Locked(), kTrue);
    EXPECT_EQ(Notices(), std::vector<std::string>{"PropertyChanged T1.Locked"});
    for (const Box box : {Box::Text1, Box::Text2, Box::Text3}) EXPECT_TRUE(BoxOf(box).Locked());
    EXPECT_EQ(Shape(View(Site()).picture1) + Labels(View(Site())), untouched);

    for (const Box box : {Box::Text1, Box::Text2, Box::Text3}) {
        form.Focus(Site(), box);
        form.Select(Site(), box, 0, 1);
        form.Type("2");
    }
    EXPECT_EQ(Boxes(), "15|4|1998");

    t.SetLocked(kFalse);
    for (const Box box : {Box::Text1, Box::Text2, Box::Text3}) EXPECT_FALSE(BoxOf(box).Locked());
    form.Focus(Site(), Box::Text1);
    form.Select(Site(), Box::Text1, 0, 1);
    form.Type("2");
    EXPECT_EQ(BoxText(Box::Text1), "25");
}

// ---- PopupMenu

struct MenuObject final : Object {
    std::string_view TypeName() const override { return "Menu"; }
};

// Records what the surface's PopupMenu received.
class PopupRecorder : public Recorder {
public:
    std::vector<std::array<Variant, 5>> calls;
    void OnPopupMenu(std::string_view, const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                     const Variant& defaultMenu) override {
        calls.push_back({menu, flags, x, y, defaultMenu});
    }
};

TEST_F(VisualAttributesTest, PopupMenuPassesItsArgumentsOnAndLeavesMissingOnesMissing) {
    Tarvik& t = Place();
    PopupRecorder popups;
    form.SetObserver(&popups);
    const Variant menu(ObjectRef(std::make_shared<MenuObject>()));
    const Variant other(ObjectRef(std::make_shared<MenuObject>()));

    t.PopupMenu(menu);
    std::vector<Variant> onlyMenu{menu};
    server::CallMethod(t, "PopupMenu", onlyMenu);
    std::vector<Variant> all{menu, Variant(int16_t{4}), Variant(100.5f), Variant(int32_t{70000}), other};
    server::CallMethod(t, "PopupMenu", all);
    form.SetObserver(&recorder);

    ASSERT_EQ(popups.calls.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "C++ call" : "dispatch");
        EXPECT_EQ(popups.calls[i][0], menu);
        for (int arg = 1; arg < 5; ++arg) EXPECT_TRUE(popups.calls[i][arg].IsMissing()) << arg;
    }
    for (int arg = 0; arg < 5; ++arg) EXPECT_EQ(popups.calls[2][arg], all[arg]) << arg;
    EXPECT_TRUE(popups.lines.empty());
}

}  // namespace
}  // namespace tarvik::testing
