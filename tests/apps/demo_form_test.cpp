// The demo's form: where Tab takes the focus.
#include <gtest/gtest.h>

#include <string>

#include <tarvik/server/dispatch.hpp>
#include "demo_form.hpp"

namespace tarvik::demo {
namespace {

std::string FocusName(DemoForm& form) {
    const PlacedControl* focused = form.Focused();
    return focused ? focused->Name() : "Neutral";
}

class DemoFormTab : public ::testing::Test {
protected:
    void Disable(std::size_t index) { server::PutProperty(*form.Controls()[index].control, "Enabled", Variant(false)); }

    headless::Observer observer;
    DemoForm form{observer, [](std::string_view, platform::EventId, std::span<int16_t>) {}, {}};
};

TEST_F(DemoFormTab, GoesRoundTheControlsAndTheNeutralField) {
    form.FocusFirst();
    EXPECT_EQ(FocusName(form), "Fecha");
    form.TabForward();
    EXPECT_EQ(FocusName(form), "Date");
    form.TabForward();
    EXPECT_EQ(FocusName(form), "Neutral");
    form.TabBackward();
    EXPECT_EQ(FocusName(form), "Date");
}

TEST_F(DemoFormTab, PassesAControlThatIsNotEnabled) {
    Disable(1);
    form.FocusFirst();
    form.TabForward();
    EXPECT_EQ(FocusName(form), "Neutral");
    form.TabForward();
    EXPECT_EQ(FocusName(form), "Fecha");
    form.TabBackward();
    EXPECT_EQ(FocusName(form), "Neutral");
    form.TabBackward();
    EXPECT_EQ(FocusName(form), "Fecha");
}

TEST_F(DemoFormTab, WithEveryControlDisabledStaysOnTheNeutralField) {
    Disable(0);
    Disable(1);
    form.FocusFirst();
    EXPECT_EQ(FocusName(form), "Neutral");
    form.TabForward();
    EXPECT_EQ(FocusName(form), "Neutral");
}

}  // namespace
}  // namespace tarvik::demo
