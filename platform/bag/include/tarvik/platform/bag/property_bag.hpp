#pragma once
// The in-memory property bag: every key it is given, defaults included, in the
// order written; filed as text, one `KEY = VALUE` line a key.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tarvik/platform/framework.hpp>

namespace tarvik::bag {

class MemoryBag : public platform::PropertyBag {
public:
    Variant ReadProperty(std::string_view key, const Variant& defaultValue) override;
    void WriteProperty(std::string_view key, const Variant& value, const Variant& defaultValue) override;

    const std::vector<std::pair<std::string, Variant>>& Entries() const noexcept { return entries_; }
    void Set(std::string_view key, Variant value);  // replaces or appends
    void Reserve(std::size_t keys);                 // room in the index, as for reading a file of that many lines
    void Clear() noexcept {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<std::pair<std::string, Variant>> entries_;
    // Each key as names compare (case folded) to its place in entries_: a bag of many keys
    // is read in linear time.
    std::unordered_map<std::string, std::size_t> index_;
};

// The bag as text: `KEY = VALUE` lines in order; blank lines and `#` lines skipped on reading.
std::string BagText(const MemoryBag& bag);
// Parses a bag text. Throws BagFormatError naming the 1-based line when a line is not valid
// (a byte-order mark is accepted at the start only: one further would hide the key it precedes).
MemoryBag ParseBag(std::string_view text);

// what() reads "line 3: expected KEY = VALUE"; detail is the message without the line.
struct BagFormatError : std::runtime_error {
    BagFormatError(int line, const std::string& message);
    int line;
    std::string detail;
};

// Reads a bag file (BagFormatError, or std::runtime_error naming the file when it cannot be
// read: missing, not a regular file, beyond kMaxFileSize, a failed read).
MemoryBag ReadBagFile(const std::filesystem::path& path);
// Writes a bag file whole or not at all (ReplaceFileText); std::runtime_error names the file.
void WriteBagFile(const std::filesystem::path& path, const MemoryBag& bag);

}  // namespace tarvik::bag
