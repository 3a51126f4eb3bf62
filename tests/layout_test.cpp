// Where the frame, the boxes and the separators stand, as the framework holds
// them after a layout: the row chained at half a space, the frame at least as
// large as the row, the row aligned in the frame, the surface one border
// inset around the frame, and the resize exchange with the host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/server/dispatch.hpp>
#include "control_fixture.hpp"

namespace tarvik::testing {
namespace {

// A font in which a digit is 100 twips wide, "/" 57.14 and a space 42.86: with
// "15", "04" and "1998" shown the row is 1000 wide.
FontRef HundredTwipDigits() { return MakeFont({.name = "MS Sans Serif", .size = 8.25 * 20 / 21}); }

class LayoutTest : public ControlTest {
protected:
    // Bordered and 3-D: inset 30, surface 1965 x 855, frame 1905 x 795, row 945 wide.
    Tarvik& t = Place();

    platform::Surface& Surface() { return Site().UserControl(); }
    platform::PictureBox& Frame() { return Site().Picture1(); }
    platform::TextBox& Field(platform::Box box) { return BoxOf(box); }
    void HostSizes(float width, float height) { Surface().Size(width, height); }

    // The row's length as the control measures it, from the widths the framework holds.
    int32_t RowWidth() {
        const double sum = 2.0 * Site().Label1().Width() + Field(Box::Text1).Width() + Field(Box::Text2).Width() +
                           Field(Box::Text3).Width() + 2.0 * Surface().TextWidth(" ");
        return conv::CLng(sum);
    }

    // Each element as wide as its text, half a space after the one before, all on one top.
    void ExpectChained(platform::TextBox& first, platform::TextBox& second, platform::TextBox& third) {
        const double g = Surface().TextWidth(" ") / 2.0;
        const platform::Constituent* row[] = {&first, &Site().Label1(), &second, &Site().Label2(), &third};
        for (size_t i = 1; i < std::size(row); ++i) {
            SCOPED_TRACE(row[i]->Name());
            EXPECT_FLOAT_EQ(row[i]->Left(), row[i - 1]->Left() + row[i - 1]->Width() + g);
            EXPECT_EQ(row[i]->Top(), first.Top());
        }
        for (const platform::TextBox* box : {&first, &second, &third})
            EXPECT_EQ(box->Width(), Surface().TextWidth(box->Text())) << box->Name();
    }

    // The frame one inset inside the surface on every side.
    void ExpectFrameInside(float inset) {
        EXPECT_EQ(Frame().Left(), inset);
        EXPECT_EQ(Frame().Top(), inset);
        EXPECT_EQ(Frame().Width(), Surface().Width() - 2 * inset);
        EXPECT_EQ(Frame().Height(), Surface().Height() - 2 * inset);
    }
};

// ---- The row

TEST_F(LayoutTest, RowIsChainedInDisplayOrderAtHalfASpace) {
    ExpectChained(Field(Box::Text1), Field(Box::Text2), Field(Box::Text3));
    EXPECT_EQ(Field(Box::Text1).Left(), 15);
    EXPECT_EQ(Site().Label1().Left(), 15 + 210 + 22.5);

    // Month first: the day box stands second and Label2 follows it.
    t.SetFormato(tvAmericano);
    ExpectChained(Field(Box::Text2), Field(Box::Text1), Field(Box::Text3));
    EXPECT_EQ(Field(Box::Text2).Left(), 15);
    EXPECT_EQ(Field(Box::Text1).Left(), 225);
    EXPECT_EQ(Site().Label2().Left(), 225 + 210 + 22.5);
    EXPECT_EQ(Field(Box::Text3).Left(), 540);
}

TEST_F(LayoutTest, EmptyBoxHasNoWidthAndTheNextLabelStandsHalfASpaceAfterIt) {
    Field(Box::Text1).SetText("");
    t.SetSeparador("/");
    EXPECT_EQ(Field(Box::Text1).Width(), 0);
    EXPECT_EQ(Site().Label1().Left(), Field(Box::Text1).Left() + 22.5);
    ExpectChained(Field(Box::Text1), Field(Box::Text2), Field(Box::Text3));
}

TEST_F(LayoutTest, EveryBoxKeepsItsCaretAndLosesItsSelection) {
    struct Trigger {
        const char* name;
        std::function<void()> run;
    };
    const Trigger triggers[] = {
        {"Separador", [&] { t.SetSeparador("-"); }},
        {"AutoSize", [&] { t.SetAutoSize(kFalse); }},
        {"Alignment", [&] { t.SetAlignment(vbCenter); }},
        {"host resize", [&] { HostSizes(Surface().Width() + 100, Surface().Height()); }},
    };
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        form.Select(Site(), Box::Text1, 1, 1);
        form.Select(Site(), Box::Text2, 0, 1);
        form.Select(Site(), Box::Text3, 2, 2);
        trigger.run();
        EXPECT_EQ(Field(Box::Text1).SelStart(), 1);
        EXPECT_EQ(Field(Box::Text2).SelStart(), 0);
        EXPECT_EQ(Field(Box::Text3).SelStart(), 2);
        for (const platform::Box box : {Box::Text1, Box::Text2, Box::Text3}) EXPECT_EQ(Field(box).SelLength(), 0);
    }
}

// ---- Alignment

TEST_F(LayoutTest, RowIsPlacedAcrossTheFrameByAlignment) {
    struct Case {
        float surfaceWidth;
        int32_t alignment;
        float left;
    };
    // Frame = surface - 60. Right: 1905 - (1000 + 40). Centre: (frame - 1055) / 2 + 15,
    // 440.5 rounding to 440 and 441.5 to 442; (2940 - 1055) / 2 + 15 = 957.5 to 958.
    const Case cases[] = {
        {1965, vbLeftJustify, 15}, {1965, vbRightJustify, 865}, {1965, vbCenter, 440},     {1966, vbCenter, 440},
        {1968, vbCenter, 442},     {1966, vbRightJustify, 866}, {3000, vbLeftJustify, 15}, {3000, vbCenter, 958},
    };
    t.SetDigitosDiaMes(Dos);
    t.SetFont(HundredTwipDigits());
    ASSERT_EQ(RowWidth(), 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.surfaceWidth) + ", Alignment " + std::to_string(c.alignment));
        HostSizes(c.surfaceWidth, 855);
        ASSERT_EQ(Frame().Width(), c.surfaceWidth - 60);
        recorder.Clear();
        t.SetAlignment(c.alignment);
        EXPECT_EQ(t.Alignment(), c.alignment);
        EXPECT_EQ(Field(Box::Text1).Left(), c.left);
        ExpectChained(Field(Box::Text1), Field(Box::Text2), Field(Box::Text3));
        EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.Alignment"});
    }
}

TEST_F(LayoutTest, AlignmentOutsideZeroToTwoIsIgnoredSilently) {
    t.SetAlignment(vbRightJustify);
    const float left = Field(Box::Text1).Left();
    ASSERT_EQ(left, 1905 - (945 + 40));
    for (const int32_t a : {-1, 3, 40000, INT32_MIN}) {
        SCOPED_TRACE(a);
        recorder.Clear();
        EXPECT_EQ(ErrorNumberOf([&] { t.SetAlignment(a); }), 0);
        EXPECT_EQ(t.Alignment(), vbRightJustify);
        EXPECT_EQ(Field(Box::Text1).Left(), left);
        EXPECT_TRUE(recorder.lines.empty());
    }
}

TEST_F(LayoutTest, RowIsPlacedDownTheFrameByAlignmentVAndTheAppearance) {
    struct Case {
        int32_t appearance, alignmentV;
        float top;
    };
    // Frame 375 high, first box 195: middle (375 - (195 - 2v)) / 2, bottom 375 - (195 - v).
    // Any other value: 0, without the 3-D offset.
    const Case cases[] = {
        {tvFlat, tvTop, 0}, {tvFlat, tvMiddle, 90}, {tvFlat, tvBottom, 180},
        {tv3d, tvTop, -30}, {tv3d, tvMiddle, 60},   {tv3d, tvBottom, 150},
        {tv3d, 3, 0},       {tv3d, -1, 0},          {tv3d, 32767, 0},
        {tv3d, -32768, 0},  {tvFlat, 3, 0},
    };
    t.SetBorderStyle(Ninguno);
    Field(Box::Text1).SetHeight(195);
    HostSizes(1905, 375);
    t.SetAlignment(vbRightJustify);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.appearance == tv3d ? "3-D, AlignmentV " : "flat, AlignmentV ") + std::to_string(c.alignmentV));
        t.SetAppearance(c.appearance);
        ASSERT_EQ(Frame().Height(), 375);
        recorder.Clear();
        t.SetAlignmentV(c.alignmentV);
        EXPECT_EQ(t.AlignmentV(), c.alignmentV);
        EXPECT_EQ(Field(Box::Text1).Top(), c.top);
        EXPECT_EQ(Field(Box::Text1).Left(), 1905 - (945 + 40));  // the left still follows Alignment
        ExpectChained(Field(Box::Text1), Field(Box::Text2), Field(Box::Text3));
        EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.AlignmentV"});
    }
}

TEST_F(LayoutTest, FrameHeightFollowsTheDayBoxButTheTopFollowsTheFirstBoxShown) {
    t.SetFormato(tvAmericano);
    Field(Box::Text2).SetHeight(300);
    t.SetAlignmentV(tvMiddle);
    t.SetAutoSize(kTrue);
    EXPECT_EQ(Frame().Height(), 200);
    EXPECT_EQ(Field(Box::Text2).Top(), (200 - (300 + 60)) / 2);
}

TEST_F(LayoutTest, AlignmentVBeyondSixteenBitsFailsAndLaterLayoutsSkipTheAlignment) {
    t.SetAlignment(vbRightJustify);
    const float left = 1905 - (945 + 40);
    ASSERT_EQ(Field(Box::Text1).Left(), left);

    recorder.Clear();
    EXPECT_EQ(ErrorNumberOf([&] { t.SetAlignmentV(40000); }), kOverflow);
    EXPECT_EQ(t.AlignmentV(), 40000);
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(ErrorNumberOf([&] { server::PutProperty(t, "AlignmentV", Variant(int32_t{-32769})); }), kOverflow);
    EXPECT_EQ(t.AlignmentV(), -32769);

    // A wider frame would move a right-aligned row; the row is still chained where it stood.
    HostSizes(2065, 855);
    t.SetSeparador("·");
    EXPECT_EQ(Frame().Width(), 2005);
    EXPECT_EQ(Field(Box::Text1).Left(), left);
    ExpectChained(Field(Box::Text1), Field(Box::Text2), Field(Box::Text3));
    EXPECT_TRUE(recorder.Only("Unhandled").empty());

    // The Alignment write places the row itself, and fails the same way after storing.
    recorder.Clear();
    EXPECT_EQ(ErrorNumberOf([&] { t.SetAlignment(vbCenter); }), kOverflow);
    EXPECT_EQ(t.Alignment(), vbCenter);
    EXPECT_TRUE(Notices().empty());

    t.SetAlignmentV(tvTop);
    EXPECT_EQ(Field(Box::Text1).Left(), conv::CLng((2005 - (15 + RowWidth() + 40)) / 2.0 + 15));
    EXPECT_EQ(Field(Box::Text1).Top(), -30);
}

// ---- Frame and surface

TEST_F(LayoutTest, FrameStandsOneBorderInsetInsideTheSurface) {
    struct Case {
        int32_t borderStyle, appearance;
        float inset;
    };
    const Case cases[] = {{Ninguno, tv3d, 0}, {Sencillo, tv3d, 30}, {Sencillo, tvFlat, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("inset " + std::to_string(c.inset));
        t.SetBorderStyle(c.borderStyle);
        t.SetAppearance(c.appearance);
        for (const float width : {1965.0f, 2500.0f}) {
            HostSizes(width, 600);
            ASSERT_EQ(Surface().ScaleWidth(), width - 2 * c.inset);
            ExpectFrameInside(c.inset);
            // It reaches one inset beyond the surface's inner width.
            EXPECT_EQ(Frame().Left() + Frame().Width(), Surface().ScaleWidth() + c.inset);
        }
    }
}

TEST_F(LayoutTest, WithoutAutoSizeTheHostCanEnlargeButNotShrinkBelowTheRow) {
    struct Case {
        float width, height;
        float endWidth, endHeight;
    };
    // The smallest control: row 945 + 55 + 60 wide, day box 200 + 60 high.
    const Case cases[] = {
        {3000, 1000, 3000, 1000},
        {500, 100, 1060, 260},
        {500, 1000, 1060, 1000},
        {3000, 100, 3000, 260},
        {1060, 260, 1060, 260},
        // Smaller than twice the inset: the frame would have a negative size.
        {40, 40, 1060, 260},
        {0, 0, 1060, 260},
        {-500, -500, 1060, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        HostSizes(c.width, c.height);
        EXPECT_EQ(Surface().Width(), c.endWidth);
        EXPECT_EQ(Surface().Height(), c.endHeight);
        ExpectFrameInside(30);
        EXPECT_EQ(Field(Box::Text1).Left(), 15);
    }
    EXPECT_EQ(t.AutoSize(), kFalse);
    EXPECT_TRUE(recorder.Only("Unhandled").empty());
}

TEST_F(LayoutTest, WithAutoSizeTheControlIsAlwaysExactlyAsLargeAsItsRow) {
    HostSizes(3000, 1000);
    recorder.Clear();
    t.SetAutoSize(kTrue);
    EXPECT_EQ(Notices(), Lines{"PropertyChanged T1.AutoSize"});
    EXPECT_EQ(Surface().Width(), 1060);
    EXPECT_EQ(Surface().Height(), 260);
    ExpectFrameInside(30);

    for (const auto& [w, h] : {std::pair{3000.0f, 1000.0f}, {500.0f, 100.0f}, {40.0f, 40.0f}, {0.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        HostSizes(w, h);
        EXPECT_EQ(Surface().Width(), 1060);
        EXPECT_EQ(Surface().Height(), 260);
        ExpectFrameInside(30);
    }

    // It shrinks with a narrower date, and grows with a larger font.
    t.SetDia(5);
    EXPECT_EQ(Surface().Width(), 1060 - 105);
    t.SetFont(MakeFont({.name = "MS Sans Serif", .size = 16.5}));
    EXPECT_EQ(Frame().Width(), RowWidth() + 55);
    EXPECT_EQ(Frame().Height(), 200);  // box heights change only when set
    EXPECT_TRUE(recorder.Only("Unhandled").empty());
}

TEST_F(LayoutTest, TurningAutoSizeOffKeepsTheSizeAndANarrowerDateNoLongerShrinksIt) {
    t.SetAutoSize(1);  // any non-zero value is on
    ASSERT_EQ(Surface().Width(), 1060);
    t.SetAutoSize(kFalse);
    EXPECT_EQ(Surface().Width(), 1060);
    EXPECT_EQ(Surface().Height(), 260);
    t.SetDia(5);
    EXPECT_EQ(Surface().Width(), 1060);
    // A wider one still grows it.
    t.SetDigitosDiaMes(Dos);
    EXPECT_EQ(Frame().Width(), 945 + 105 + 55);
}

// ---- Before the display slots are filled

TEST_F(LayoutTest, LayoutBeforeTheSlotsAreFilledPlacesOnlyTheFrame) {
    headless::HeadlessSite& site = form.AddSite("T2");
    const auto fresh = std::make_unique<Tarvik>(site);
    recorder.Clear();

    fresh->SetSeparador("-");
    EXPECT_EQ(recorder.lines, Lines{"PropertyChanged T2.Separador"});
    EXPECT_EQ(site.Picture1().Left(), 0);
    EXPECT_EQ(site.Picture1().Top(), 0);
    EXPECT_EQ(site.Picture1().Width(), 1965);
    EXPECT_EQ(site.Picture1().Height(), 855);
    // The boxes stay where the design put them.
    EXPECT_EQ(site.Text1().Left(), 0);
    EXPECT_EQ(site.Text2().Left(), 300);
    EXPECT_EQ(site.Text3().Left(), 600);
    EXPECT_EQ(site.Text1().Width(), 200);

    site.UserControl().Size(3000, 900);
    EXPECT_EQ(site.Picture1().Width(), 3000);
    EXPECT_EQ(site.Text2().Left(), 300);
    EXPECT_TRUE(recorder.Only("Unhandled").empty());

    fresh->SetFormato(tvEspañol);
    EXPECT_EQ(site.Text1().Left(), 15);
    EXPECT_EQ(site.Text2().Left(), 15 + 105 + 22.5 + 60 + 22.5);
}

}  // namespace
}  // namespace tarvik::testing
