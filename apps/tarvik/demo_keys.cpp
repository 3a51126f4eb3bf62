#include "demo_keys.hpp"

#include <array>

#include <tarvik/platform/bag/value_text.hpp>

namespace tarvik::demo {
namespace {

std::string Named(int32_t value, std::initializer_list<std::pair<int32_t, std::string_view>> names) {
    std::string text = std::to_string(value);
    for (const auto& [v, name] : names) {
        if (v == value) return text + " " + std::string(name);
    }
    return text;
}

std::string YesNo(int16_t value) { return value != kFalse ? "True" : "False"; }

int32_t Cycled(int32_t value, int32_t count) { return value >= 0 && value < count - 1 ? value + 1 : 0; }

constexpr std::array<Setting, 12> kSettings{{
    {"F2", 2, 0, "Formato",
     [](Tarvik& c) { return Variant(int32_t{c.Formato() == tvEspañol ? tvAmericano : tvEspañol}); },
     [](Tarvik& c) {
         return Named(c.Formato(), {{tvEspañol, "tvEspañol"}, {tvAmericano, "tvAmericano"}});
     }},
    {"F3", 3, 0, "DigitosDiaMes", [](Tarvik& c) { return Variant(int32_t{c.DigitosDiaMes() == Uno ? Dos : Uno}); },
     [](Tarvik& c) {
         return Named(c.DigitosDiaMes(), {{Uno, "Uno"}, {Dos, "Dos"}});
     }},
    {"F4", 4, 0, "DigitosAño", [](Tarvik& c) { return Variant(int32_t{c.DigitosAño() == tvFyyyy ? tvFyy : tvFyyyy}); },
     [](Tarvik& c) {
         return Named(c.DigitosAño(), {{tvFyy, "tvFyy"}, {tvFyyyy, "tvFyyyy"}});
     }},
    {"F5", 5, 0, kAskedSetting, [](Tarvik& c) { return Variant(c.Separador()); },
     [](Tarvik& c) { return bag::PrintValue(Variant(c.Separador())); }},
    {"F6", 6, 0, "Appearance", [](Tarvik& c) { return Variant(int32_t{c.Appearance() == tv3d ? tvFlat : tv3d}); },
     [](Tarvik& c) {
         return Named(c.Appearance(), {{tvFlat, "tvFlat"}, {tv3d, "tv3d"}});
     }},
    {"F7", 7, 0, "BorderStyle",
     [](Tarvik& c) { return Variant(int32_t{c.BorderStyle() == Ninguno ? Sencillo : Ninguno}); },
     [](Tarvik& c) {
         return Named(c.BorderStyle(), {{Ninguno, "Ninguno"}, {Sencillo, "Sencillo"}});
     }},
    {"F8", 8, 0, "AutoSize", [](Tarvik& c) { return Variant(c.AutoSize() == kFalse); },
     [](Tarvik& c) { return YesNo(c.AutoSize()); }},
    {"F9", 9, 0, "Alignment", [](Tarvik& c) { return Variant(Cycled(c.Alignment(), 3)); },
     [](Tarvik& c) {
         return Named(c.Alignment(), {{0, "left"}, {1, "right"}, {2, "centre"}});
     }},
    {"F10", 10, 0, "AlignmentV", [](Tarvik& c) { return Variant(Cycled(c.AlignmentV(), 3)); },
     [](Tarvik& c) {
         return Named(c.AlignmentV(), {{tvTop, "tvTop"}, {tvMiddle, "tvMiddle"}, {tvBottom, "tvBottom"}});
     }},
    {"^K", 0, Ctrl('K'), "Locked", [](Tarvik& c) { return Variant(c.Locked() == kFalse); },
     [](Tarvik& c) { return YesNo(c.Locked()); }},
    {"^E", 0, Ctrl('E'), "Enabled", [](Tarvik& c) { return Variant(c.Enabled() == kFalse); },
     [](Tarvik& c) { return YesNo(c.Enabled()); }},
    {"^F", 0, Ctrl('F'), "SelFocus", [](Tarvik& c) { return Variant(c.SelFocus() == kFalse); },
     [](Tarvik& c) { return YesNo(c.SelFocus()); }},
}};

constexpr std::array<CommandKey, 13> kCommands{{
    {"Tab", "next", Command::TabForward},
    {"S-Tab", "previous", Command::TabBackward},
    {"F2-F10 ^K ^E ^F", "settings", Command::None},
    {"^P", "panel", Command::NextPanel},
    {"^R", "Reset", Command::Reset},
    {"^A", "Acerca_De", Command::About},
    {"^S", "save", Command::Save},
    {"^O", "load", Command::Load},
    {"F1", "help", Command::Help},
    {"^L", "redraw", Command::Redraw},
    {"^Q", "quit", Command::Quit},
    {"^C", "quit now", Command::QuitNow},
    {"^Z", "suspend", Command::Suspend},
}};

}  // namespace

std::span<const Setting> Settings() noexcept { return kSettings; }

const Setting* SettingFor(const Key& key) noexcept {
    for (const Setting& s : kSettings) {
        if (key.kind == Key::Kind::Special && s.functionKey != 0 && key.code == keys::Function(s.functionKey))
            return &s;
        if (key.kind == Key::Kind::Char && s.control != 0 && key.ch == s.control) return &s;
    }
    return nullptr;
}

std::span<const CommandKey> CommandKeys() noexcept { return kCommands; }

Command CommandFor(const Key& key) noexcept {
    if (key.kind == Key::Kind::Special) {
        if (key.code == keys::BackTab) return Command::TabBackward;
        if (key.code == keys::Function(1)) return Command::Help;
        return Command::None;
    }
    if (key.kind != Key::Kind::Char) return Command::None;
    switch (key.ch) {
    case '\t': return Command::TabForward;
    case Ctrl('P'): return Command::NextPanel;
    case Ctrl('R'): return Command::Reset;
    case Ctrl('A'): return Command::About;
    case Ctrl('S'): return Command::Save;
    case Ctrl('O'): return Command::Load;
    case Ctrl('L'): return Command::Redraw;
    case Ctrl('Q'): return Command::Quit;
    case Ctrl('C'): return Command::QuitNow;
    case Ctrl('Z'): return Command::Suspend;
    default: return Command::None;
    }
}

}  // namespace tarvik::demo
