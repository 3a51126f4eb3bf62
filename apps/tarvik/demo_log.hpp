#pragma once
// The event log: one line for each thing the user did, holding everything the
// controls told the host meanwhile (events with their arguments, property and
// binding notices, message texts, errors that left a handler).
#include <cstddef>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {
class Error;
}

namespace tarvik::demo {

// An error as a host shows it: "Error 13: Type mismatch".
std::string ErrorText(const Error& e);

class EventLog {
public:
    // Starts the line of one user action, shown as "[label]".
    void Begin(std::string_view label);
    // A notice of `control` (empty: the demo's own) on the current line.
    void Add(std::string_view control, std::string_view notice);
    void Clear() noexcept { lines_.clear(); }

    // The last `rows` screen rows of the log, each line wrapped at `width` characters.
    std::vector<std::string> Tail(int rows, int width) const;

private:
    struct Line {
        std::string text;
        std::string control;  // whose notice came last
        bool empty = true;    // no notice yet
        bool full = false;    // cut at kLineChars: later notices are dropped
    };
    static constexpr std::size_t kKeptLines = 200;
    static constexpr int kLineChars = 2000;
    std::deque<Line> lines_;
};

// Splits a UTF-8 text into rows of at most `width` characters, at spaces where it can
// and at every line feed; rows after the first are indented by `indent`. Stops
// after `maxRows` rows.
std::vector<std::string> Wrap(std::string_view text, int width, int indent = 0,
                              std::size_t maxRows = std::numeric_limits<std::size_t>::max());
// At most `maxRows` rows of `width`; when the text needs more, the last row
// shown ends in kCutMark.
std::vector<std::string> WrapInRows(std::string_view text, int width, std::size_t maxRows);
inline constexpr std::string_view kCutMark = "…";

}  // namespace tarvik::demo
