// The Qt demo's form: its controls placed with the demo's settings, or from the sections of a
// form file as the terminal demo writes it. Under the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

#include <tarvik/platform/conversions.hpp>
#include "demo_window.hpp"

namespace tarvik::qtdemo {
namespace {

class DemoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "tarvik_qt_demo_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override {
        saved_ = conv::CurrentSettings();
        conv::CurrentSettings().fixedToday = conv::DateSerial(1998, 4, 15);
    }
    void TearDown() override { conv::CurrentSettings() = saved_; }

private:
    conv::Settings saved_;
};

struct Expected {
    const char* text;
    int formato;
    const char* separador;
};

void ExpectControls(const DemoWindow& window, const Expected (&expected)[2]) {
    ASSERT_EQ(window.Controls().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        qt::DateEntry& entry = *window.Controls()[i];
        EXPECT_EQ(entry.objectName(), kControlNames[i]);
        EXPECT_EQ(entry.Text().toStdString(), expected[i].text) << kControlNames[i];
        EXPECT_EQ(entry.Formato(), expected[i].formato) << kControlNames[i];
        EXPECT_EQ(entry.Separador().toStdString(), expected[i].separador) << kControlNames[i];
    }
}

TEST_F(DemoWindowTest, ANewFormHasTheTerminalDemosControls) {
    DemoWindow window({});
    ExpectControls(window, {{"15/4/1998", 0, "/"}, {"04/15/1998", 1, "-"}});
}

// A section names its control; a control without one is new.
TEST_F(DemoWindowTest, AFormFileLoadsEachControlFromItsOwnSection) {
    const std::vector<std::string_view> names(std::begin(kControlNames), std::end(kControlNames));
    const demo::FormBags bags =
        demo::ParseFormFile("[Date]\nFormato = 0\nSeparador = \".\"\nText = \"31/12/1999\"\n", names, "form.bags");
    DemoWindow window(bags);
    ExpectControls(window, {{"15/4/1998", 0, "/"}, {"31/12/1999", 0, "."}});
}

}  // namespace
}  // namespace tarvik::qtdemo
