// The headless property bag and its text files.
#include "platform/headless/property_bag.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/conversions.hpp"
#include "platform/error.hpp"
#include "platform/headless/value_text.hpp"

namespace tarvik::headless {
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

std::runtime_error FileError(const std::string& what, const std::filesystem::path& path) {
    return std::runtime_error("cannot " + what + " bag file '" + path.string() +
                              "': " + std::strerror(errno));
}

}  // namespace

Variant MemoryBag::ReadProperty(std::string_view key, const Variant& defaultValue) {
    for (const auto& [k, v] : entries_) {
        if (conv::NamesEqual(k, key)) return v;
    }
    return defaultValue;
}

// Defaults are stored too: the file then shows every setting the control wrote.
void MemoryBag::WriteProperty(std::string_view key, const Variant& value, const Variant&) {
    Set(key, value);
}

void MemoryBag::Set(std::string_view key, Variant value) {
    for (auto& [k, v] : entries_) {
        if (conv::NamesEqual(k, key)) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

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
    : std::runtime_error("line " + std::to_string(lineNumber) + ": " + message),
      line(lineNumber),
      detail(message) {}

MemoryBag ParseBag(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    MemoryBag bag;
    int lineNumber = 0;
    auto nextLine = [&text] {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    auto openText = [](std::string_view s) { return std::count(s.begin(), s.end(), '"') % 2 != 0; };
    std::string joined;
    while (!text.empty()) {
        std::string_view line = nextLine();
        ++lineNumber;
        const int firstLine = lineNumber;
        // A text holding a line break (a separator can be one) goes on over the next lines.
        if (openText(line) && !text.empty()) {
            joined.assign(line);
            while (openText(joined) && !text.empty()) {
                joined += '\n';
                joined += nextLine();
                ++lineNumber;
            }
            line = joined;
        }
        line = TrimmedLeft(line);
        if (line.empty() || line.front() == '#') continue;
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

MemoryBag ReadBagFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error("cannot read bag file '" + path.string() + "': it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("read", path);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw FileError("read", path);
    return ParseBag(content.str());
}

void WriteBagFile(const std::filesystem::path& path, const MemoryBag& bag) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw FileError("write", temporary);
        out << BagText(bag);
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw FileError("write", temporary);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error("cannot write bag file '" + path.string() + "': " + ec.message());
    }
}

}  // namespace tarvik::headless
