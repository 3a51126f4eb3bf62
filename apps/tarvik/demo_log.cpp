#include "apps/tarvik/demo_log.hpp"

#include "apps/tarvik/demo_text.hpp"
#include "platform/error.hpp"

namespace tarvik::demo {

std::string ErrorText(const Error& e) { return "Error " + std::to_string(e.Number()) + ": " + e.Description(); }

void EventLog::Begin(std::string_view label) {
    lines_.push_back(Line{"[" + std::string(label) + "]", {}, true});
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

void EventLog::Add(std::string_view control, std::string_view notice) {
    if (lines_.empty()) Begin("start");
    Line& line = lines_.back();
    line.text += line.empty ? " " : ", ";
    if (!control.empty() && control != line.control) {
        line.text += std::string(control) + ": ";
        line.control = std::string(control);
    }
    line.text += notice;
    line.empty = false;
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

std::vector<std::string> Wrap(std::string_view text, int width, int indent) {
    std::vector<std::string> rows;
    if (width <= indent) indent = 0;
    if (width <= 0) return rows;
    std::string rest(text);
    int room = width;
    while (Cells(rest) > room) {
        std::size_t cut = BytesOfCells(rest, room);
        // A notice stays whole where it can: break after a comma, else at a space.
        const std::size_t comma = rest.rfind(", ", cut - 1);
        const std::size_t space = rest.rfind(' ', cut);
        const auto fits = [&](std::size_t at) {
            return at != std::string::npos && at > 0 && Cells(std::string_view(rest).substr(0, at)) > room / 3;
        };
        if (fits(comma)) {
            cut = comma + 1;
        } else if (fits(space)) {
            cut = space;
        }
        rows.push_back((rows.empty() ? "" : std::string(indent, ' ')) + rest.substr(0, cut));
        rest.erase(0, cut);
        const std::size_t next = rest.find_first_not_of(' ');
        rest.erase(0, next == std::string::npos ? rest.size() : next);
        room = width - indent;
    }
    if (!rest.empty() || rows.empty()) rows.push_back((rows.empty() ? "" : std::string(indent, ' ')) + rest);
    return rows;
}

}  // namespace tarvik::demo
