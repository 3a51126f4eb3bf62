#pragma once
// The lines of a `tarvik run` script, parsed into commands.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::host {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Command {
    enum class Kind {
        Today,
        Locale,
        Mode,
        New,
        Load,
        Save,
        Set,
        Get,
        Call,
        Focus,
        FocusNone,
        Type,
        Key,
        Select,
        Resize,
        Show,
        On,
        Let
    };
    Kind kind{};
    std::string source;   // the line as written
    std::string control;  // T1
    std::string member;   // a property, method, box, event or argument name
    std::string text;     // a file, a text to type, a key name, a locale, a mode, a date
    std::vector<Variant> values;
    std::vector<int16_t> shifts;             // key modifiers
    std::shared_ptr<const Command> handler;  // for `on`: the command it runs
    std::string handlerSource;
};

// Parses one non-blank, non-comment line; ScriptError with a message on failure.
Command ParseCommand(const std::string& line);

// The date order a `locale` command names.
conv::DateOrder LocaleOrder(const Command& locale) noexcept;

// True for lines the script skips: blank, or starting with '#'.
bool IsSkipped(const std::string& line);

// How a message quotes what the script wrote: a text literal of its first
// kExcerptChars characters ('"' doubled), control characters and bytes that are
// no UTF-8 as \xNN, and "..." after the closing quote when the text was longer.
inline constexpr int kExcerptChars = 60;
std::string Excerpt(std::string_view text);
// A whole message made safe to print: escaped as an excerpt is (no quotes
// doubled), and cut after `maxChars` characters with "...". Messages of the
// file and value readers may quote what they read at any length.
inline constexpr int kMessageChars = 2000;
std::string Printable(std::string_view message, int maxChars = kMessageChars);
// A file's name in a message: escaped, and cut well before kMessageChars so that the reason
// after it always shows.
inline constexpr int kNameChars = 1000;
std::string ShownName(std::string_view name);

}  // namespace tarvik::host
