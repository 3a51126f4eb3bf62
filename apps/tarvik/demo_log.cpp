#include "demo_log.hpp"

#include <tarvik/platform/error.hpp>
#include "demo_text.hpp"

namespace tarvik::demo {

std::string ErrorText(const Error& e) { return "Error " + std::to_string(e.Number()) + ": " + e.Description(); }

void EventLog::Begin(std::string_view label) {
    lines_.push_back(Line{"[" + std::string(label) + "]", {}, true});
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

void EventLog::Add(std::string_view control, std::string_view notice) {
    if (lines_.empty()) Begin("start");
    Line& line = lines_.back();
    if (line.full) return;
    line.text += line.empty ? " " : ", ";
    if (!control.empty() && control != line.control) {
        line.text += std::string(control) + ": ";
        line.control = std::string(control);
    }
    line.text += notice;
    line.empty = false;
    // Only the last screenful of the log is ever shown: a huge notice keeps its beginning.
    if (const std::size_t end = BytesOfCells(line.text, kLineChars); end < line.text.size()) {
        line.text.resize(end);
        line.text += kCutMark;
        line.full = true;
    }
}

std::vector<std::string> EventLog::Tail(int rows, int width) const {
    std::vector<std::string> tail;
    for (auto line = lines_.rbegin(); line != lines_.rend() && static_cast<int>(tail.size()) < rows; ++line) {
        const std::vector<std::string> wrapped = Wrap(line->text, width, 4);
        tail.insert(tail.begin(), wrapped.begin(), wrapped.end());
    }
    if (static_cast<int>(tail.size()) > rows) tail.erase(tail.begin(), tail.end() - rows);
    return tail;
}

namespace {

// Appends the rows of one line of the text (no line feed in it); every row but
// the text's first is indented. Each row costs the bytes it looks at, which
// are no more than a row's worth, so a long text wraps in linear time.
void WrapLine(std::string_view rest, int width, int indent, std::size_t limit, std::vector<std::string>& rows) {
    const std::size_t before = rows.size();
    const auto push = [&](std::string_view piece) {
        std::string row(rows.empty() ? 0 : static_cast<std::size_t>(indent), ' ');
        row += piece;
        rows.push_back(std::move(row));
    };
    while (rows.size() < limit) {
        const int room = rows.empty() ? width : width - indent;
        std::size_t cut = BytesOfCells(rest, room);
        if (cut >= rest.size()) break;
        // A notice stays whole where it can: break after a comma, else at a space.
        const std::string_view row = rest.substr(0, cut + 1);
        const std::size_t comma = row.rfind(", ", cut - 1);
        const std::size_t space = row.rfind(' ');
        const auto fits = [&](std::size_t at) {
            return at != std::string_view::npos && at > 0 && Cells(rest.substr(0, at)) > room / 3;
        };
        if (fits(comma)) {
            cut = comma + 1;
        } else if (fits(space)) {
            cut = space;
        }
        push(rest.substr(0, cut));
        rest.remove_prefix(cut);
        const std::size_t next = rest.find_first_not_of(' ');
        rest.remove_prefix(next == std::string_view::npos ? rest.size() : next);
    }
    if (rows.size() < limit && (!rest.empty() || rows.size() == before)) push(rest);
}

}  // namespace

std::vector<std::string> Wrap(std::string_view text, int width, int indent, std::size_t maxRows) {
    std::vector<std::string> rows;
    if (width <= indent) indent = 0;
    if (width <= 0) return rows;
    // A line feed in the text starts a new row.
    for (std::size_t start = 0; start <= text.size() && rows.size() < maxRows;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        WrapLine(line, width, indent, maxRows, rows);
        start = end + 1;
    }
    return rows;
}

std::vector<std::string> WrapInRows(std::string_view text, int width, std::size_t maxRows) {
    std::vector<std::string> rows = Wrap(text, width, 0, maxRows + 1);
    if (rows.size() <= maxRows) return rows;
    rows.resize(maxRows);
    if (!rows.empty()) rows.back() = std::string(Clip(rows.back(), width - 1)).append(kCutMark);
    return rows;
}

}  // namespace tarvik::demo
