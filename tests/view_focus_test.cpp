// What the framework core decides for a back-end whose constituents are views: where a
// box's request for the focus goes, and twips in a screen's whole pixels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/platform/core/control_focus.hpp>
#include <tarvik/platform/core/pixel_scale.hpp>

namespace tarvik::platform::core {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A site whose handlers only log their names, and may act (ask for the focus).
struct FakeSite {
    std::vector<std::string> log;
    std::function<void(std::string_view)> onHandler;
    bool boxesEnabled = true;
    std::function<void(std::string_view, std::function<void(ControlHandlers&)>)> handlers =
        [this](std::string_view name, const auto&) {
            log.emplace_back(name);
            if (onHandler) onHandler(name);
        };
    bool AcceptsKeys(std::optional<Box> box) const noexcept { return !box || boxesEnabled; }
};

// A view that takes the window system's focus when `viewTakesFocus`, and then tells of it
// as a view's focus notice would.
class FakeFocus : public ViewFocus<FakeFocus, FakeSite> {
public:
    explicit FakeFocus(FakeSite& site) : ViewFocus(site) {}
    void FocusView(const ControlFocus& place) {
        ++viewRequests;
        if (viewTakesFocus) MoveTo(place);
    }
    void MoveReplaced() { ++replaced; }

    bool viewTakesFocus = true;
    int viewRequests = 0;
    int replaced = 0;
};

// Whether the view takes the focus or cannot (hidden, parked), a request moves the
// control's focus once; a box that takes no focus is not moved to.
TEST(FrameworkCoreViewFocus, ARequestMovesTheControlsFocusOnceWhetherOrNotTheViewTakesIt) {
    for (const bool viewTakesFocus : {true, false}) {
        FakeSite site;
        FakeFocus focus(site);
        focus.viewTakesFocus = viewTakesFocus;
        focus.MoveTo(ControlFocus{true, Box::Text1});
        site.log.clear();
        focus.Request(Box::Text2);
        EXPECT_THAT(site.log, ElementsAre("Text1_LostFocus", "Text2_GotFocus")) << viewTakesFocus;
        EXPECT_EQ(focus.Place(), (ControlFocus{true, Box::Text2}));
        site.log.clear();
        focus.Request(Box::Text2);
        EXPECT_THAT(site.log, IsEmpty());
    }
    FakeSite site;
    FakeFocus focus(site);
    focus.MoveTo(ControlFocus{true, Box::Text1});
    site.boxesEnabled = false;
    site.log.clear();
    focus.Request(Box::Text2);
    EXPECT_THAT(site.log, IsEmpty());
    EXPECT_EQ(focus.Place(), (ControlFocus{true, Box::Text1}));
}

// A box that refuses its value takes the focus back in its LostFocus (or sends it on):
// the request replaces the move in progress, the box being left included, without asking
// the view, and the request that started the move does not take over again.
TEST(FrameworkCoreViewFocus, ARequestInALostFocusHandlerReplacesTheMoveInProgress) {
    for (const Box redirect : {Box::Text1, Box::Text3}) {
        FakeSite site;
        FakeFocus focus(site);
        focus.MoveTo(ControlFocus{true, Box::Text1});
        site.log.clear();
        site.onHandler = [&](std::string_view name) {
            if (name == "Text1_LostFocus") focus.Request(redirect);
        };
        focus.Request(Box::Text2);
        const std::string gotFocus = redirect == Box::Text1 ? "Text1_GotFocus" : "Text3_GotFocus";
        EXPECT_THAT(site.log, ElementsAre("Text1_LostFocus", gotFocus));
        EXPECT_EQ(focus.Place(), (ControlFocus{true, redirect}));
        EXPECT_EQ(focus.viewRequests, 1);
        EXPECT_EQ(focus.replaced, 1);
    }
}

TEST(FrameworkCorePixelScale, TwipsAreWholePixelsOfTheScreensPixelsPerInch) {
    struct Case {
        double dpi;
        Twips perPixel;
    };
    // A screen that gives no pixels per inch has 96.
    for (const Case c : {Case{96, 15}, Case{120, 12}, Case{144, 10}, Case{0, 15}, Case{-1, 15}}) {
        const PixelScale scale(c.dpi, 96);
        EXPECT_FLOAT_EQ(scale.TwipsPerPixelX(), c.perPixel) << c.dpi;
        EXPECT_FLOAT_EQ(scale.TwipsPerPixelY(), 15) << c.dpi;
    }
    const PixelScale scale(96, 120);
    // Halves round away from zero; the axes scale apart.
    EXPECT_EQ(scale.PixelsX(22.5f), 2);
    EXPECT_EQ(scale.PixelsX(-22.5f), -2);
    EXPECT_EQ(scale.PixelsY(18), 2);
    EXPECT_FLOAT_EQ(scale.TwipsY(3), 36);
    // A negative size shows as nothing; the corner stays where it is.
    const PixelRect r = scale.RectOf(-150, 120, -30, 240);
    EXPECT_EQ(r.x, -10);
    EXPECT_EQ(r.y, 10);
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 20);
}

}  // namespace
}  // namespace tarvik::platform::core
