// The in-memory property bag and its text form.
#include <tarvik/platform/bag/property_bag.hpp>

#include <algorithm>

#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::bag {
namespace {

constexpr std::string_view kSeparator = " = ";

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

std::string_view TrimmedLeft(std::string_view s) noexcept {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

bool HasBlank(std::string_view s) noexcept {
    for (const char c : s) {
        if (IsBlank(c)) return true;
    }
    return false;
}

// The key as conv::NamesEqual compares it: ASCII letters in lower case, and Ñ (C3 91) as ñ (C3 B1).
std::string Folded(std::string_view key) {
    std::string folded(key);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        char& c = folded[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '\x91' && i > 0 && folded[i - 1] == '\xC3') {
            c = '\xB1';
        }
    }
    return folded;
}

bool OddQuotes(std::string_view s) noexcept { return std::count(s.begin(), s.end(), '"') % 2 != 0; }

}  // namespace

Variant MemoryBag::ReadProperty(std::string_view key, const Variant& defaultValue) {
    const auto found = index_.find(Folded(key));
    return found == index_.end() ? defaultValue : entries_[found->second].second;
}

// Defaults are stored too: the file then shows every setting the control wrote.
void MemoryBag::WriteProperty(std::string_view key, const Variant& value, const Variant&) { Set(key, value); }

void MemoryBag::Set(std::string_view key, Variant value) {
    const auto [place, added] = index_.try_emplace(Folded(key), entries_.size());
    if (!added) {
        entries_[place->second].second = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

void MemoryBag::Reserve(std::size_t keys) { index_.reserve(keys); }

std::string BagText(const MemoryBag& bag) {
    std::string text;
    for (const auto& [key, value] : bag.Entries()) {
        text += key;
        text += kSeparator;
        text += PrintValue(value);
        text += '\n';
    }
    return text;
}

BagFormatError::BagFormatError(int lineNumber, const std::string& message)
    : std::runtime_error("line " + std::to_string(lineNumber) + ": " + message), line(lineNumber), detail(message) {}

MemoryBag ParseBag(std::string_view text) {
    text = WithoutByteOrderMark(text);
    MemoryBag bag;
    // Room for a key a line spares the index its rehashing; the shortest key line ("K = 1")
    // bounds it, so a file of blank lines reserves little.
    constexpr std::size_t kShortestKeyLine = 6;
    bag.Reserve(std::min(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1,
                         text.size() / kShortestKeyLine + 1));
    int lineNumber = 0;
    auto nextLine = [&text] {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    std::string joined;
    while (!text.empty()) {
        std::string_view line = nextLine();
        ++lineNumber;
        const int firstLine = lineNumber;
        // A text holding a line break (a separator can be one) goes on over the next lines;
        // each line's quotes are counted once, as it is added.
        bool open = OddQuotes(line);
        if (open && !text.empty()) {
            joined.assign(line);
            while (open && !text.empty()) {
                const std::string_view next = nextLine();
                joined += '\n';
                joined += next;
                ++lineNumber;
                open = open != OddQuotes(next);
            }
            line = joined;
        }
        line = TrimmedLeft(line);
        if (line.empty() || line.front() == '#') continue;
        // A second mark (a file saved twice by a careless editor) would become part of the key,
        // which would then never be read.
        if (line.starts_with(kByteOrderMark)) throw BagFormatError(firstLine, "unexpected byte-order mark");
        const std::size_t split = line.find(kSeparator);
        const std::string_view key = line.substr(0, split);
        if (split == std::string_view::npos || key.empty() || HasBlank(key))
            throw BagFormatError(firstLine, "expected KEY = VALUE");
        try {
            bag.Set(key, ParseValue(line.substr(split + kSeparator.size())));
        } catch (const ValueSyntaxError& e) {
            throw BagFormatError(firstLine, e.what());
        } catch (const Error& e) {
            throw BagFormatError(firstLine, e.what());
        }
    }
    return bag;
}

}  // namespace tarvik::bag
