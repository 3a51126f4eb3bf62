#pragma once
// The demo's own keys: the settings users change most, and the commands. The
// panel and the help show them from these tables, and the main loop acts on them.
#include <span>
#include <string>
#include <string_view>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/variant.hpp>
#include "demo_terminal.hpp"

namespace tarvik::demo {

struct Setting {
    std::string_view key;       // as shown: "F2", "^K"
    int functionKey;            // F1..F12, or 0
    char32_t control;           // a Ctrl+letter character, or 0
    std::string_view property;  // written by name through the dispatch interface
    // The value the key writes: the next one of the property's values. Separador asks instead.
    Variant (*next)(Tarvik& control);
    // The stored value and, where it has one, its name.
    std::string (*shown)(Tarvik& control);
};
std::span<const Setting> Settings() noexcept;
const Setting* SettingFor(const Key& key) noexcept;
inline constexpr std::string_view kAskedSetting = "Separador";

enum class Command {
    None,
    TabForward,
    TabBackward,
    NextPanel,
    Reset,
    About,
    Save,
    Load,
    Help,
    Redraw,
    Quit,
    QuitNow,
    Suspend
};
struct CommandKey {
    std::string_view key;
    std::string_view meaning;
    Command command;
};
// For the help line, in its order; the settings' keys stand there as one item of no command.
std::span<const CommandKey> CommandKeys() noexcept;
// Quitting is Ctrl+Q, a key no field takes as a character, and asks first when the
// form has changes not saved; Ctrl+C quits at once; Ctrl+Z suspends, as full-screen programs do.
Command CommandFor(const Key& key) noexcept;

}  // namespace tarvik::demo
