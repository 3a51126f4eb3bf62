// The names of the keys a script presses, and a press on a form by name.
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tarvik/script/key_names.hpp>

namespace tarvik::script {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct NameCase {
    const char* name;
    int16_t code;
    std::optional<int16_t> character;
};

TEST(KeyNames, NameTheirKeyInAnyCaseAndTheKeysThatTypeTheirCode) {
    const NameCase cases[] = {
        {"Left", 37, std::nullopt},
        {"right", 39, std::nullopt},
        {"UP", 38, std::nullopt},
        {"Down", 40, std::nullopt},
        {"Home", 36, std::nullopt},
        {"End", 35, std::nullopt},
        {"Delete", 46, std::nullopt},
        {"backspace", 8, 8},
        {"Enter", 13, 13},
        {"ESC", 27, 27},
        {"Tab", 9, 9},
        {"F1", 112, std::nullopt},
        {"f9", 120, std::nullopt},
        {"F10", 121, std::nullopt},
        {"F12", 123, std::nullopt},
    };
    for (const NameCase& c : cases) {
        const std::optional<NamedKey> key = KeyNamed(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(key->code, c.code) << c.name;
        EXPECT_EQ(key->character, c.character) << c.name;
    }
}

TEST(KeyNames, NoKeyHasAnotherName) {
    for (const char* name : {"", "F", "F0", "F01", "F13", "F100", "F1a", "Fx", "Space", "Left ", " Esc", "Escape"})
        EXPECT_FALSE(KeyNamed(name)) << '"' << name << '"';
}

// Records the keystrokes it is given, as a form would receive them.
struct RecordingForm {
    std::vector<std::string> strokes;
    void KeyStroke(int16_t code, int16_t shift, std::optional<int16_t> character) {
        strokes.push_back(std::to_string(code) + "," + std::to_string(shift) +
                          (character ? " typing " + std::to_string(*character) : ""));
    }
};

TEST(KeyNames, APressIsOneWholeKeystrokeAndAnUnknownNamePressesNothing) {
    RecordingForm form;
    EXPECT_TRUE(PressKey(form, "Backspace"));
    EXPECT_TRUE(PressKey(form, "F12", 2));
    EXPECT_TRUE(PressKey(form, "Left", 1));
    EXPECT_THAT(form.strokes, ElementsAre("8,0 typing 8", "123,2", "37,1"));
    form.strokes.clear();
    EXPECT_FALSE(PressKey(form, "F13"));
    EXPECT_THAT(form.strokes, IsEmpty());
}

}  // namespace
}  // namespace tarvik::script
