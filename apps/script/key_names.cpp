// The names of the keys a script presses.
#include <tarvik/script/key_names.hpp>

#include <array>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/key_codes.hpp>

namespace tarvik::script {
namespace {

using namespace platform::keys;

struct Name {
    std::string_view name;
    int16_t code;
    bool types;  // the keystroke types the key's own code as a character
};

constexpr std::array<Name, 11> kNames{{
    {"Left", kLeft, false},
    {"Right", kRight, false},
    {"Up", kUp, false},
    {"Down", kDown, false},
    {"Home", kHome, false},
    {"End", kEnd, false},
    {"Delete", kDelete, false},
    {"Backspace", kBackspace, true},
    {"Enter", kEnter, true},
    {"Esc", kEscape, true},
    {"Tab", kTab, true},
}};

// F1 to F12; F01 and F013 are no key's names.
std::optional<int16_t> FunctionKey(std::string_view name) noexcept {
    if (name.size() < 2 || name.size() > 3 || (name[0] != 'F' && name[0] != 'f') || name[1] == '0') return std::nullopt;
    int n = 0;
    for (const char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > 12) return std::nullopt;
    return static_cast<int16_t>(kF1 - 1 + n);
}

}  // namespace

std::optional<NamedKey> KeyNamed(std::string_view name) noexcept {
    for (const Name& key : kNames) {
        if (conv::NamesEqual(key.name, name))
            return NamedKey{key.code, key.types ? std::optional<int16_t>(key.code) : std::nullopt};
    }
    if (const auto f = FunctionKey(name)) return NamedKey{*f, std::nullopt};
    return std::nullopt;
}

}  // namespace tarvik::script
