// `tarvik run` scripts: any text either fails on a line, with a message, or
// runs to its end; neither crashes nor hangs. Lines that would read or write
// bag files are left out, and the folder file names resolve against is a fresh
// temporary one, so nothing outside it is touched.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "script_host.hpp"

namespace tarvik::fuzz {
namespace {

// A folder of our own for the run, removed when the process ends normally.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) Broken("cannot make a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return out;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line's words, split at blanks (quotes do not matter for what we look for).
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !Blank(line[i])) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Lines that the run leaves out. `load` and `save T1 FILE` would touch files
// (`save T1` only prints the bag), also as a handler's command; any other
// mention of either word is dropped too, as that is cheaper than parsing.
bool LeftOut(std::string_view line) {
    const std::string lower = Lower(line);
    const std::vector<std::string> words = Words(lower);
    const size_t verb = !words.empty() && words[0] == "on" ? 2 : 0;
    if (verb < words.size() && words[verb] == "save" && words.size() == verb + 2) return false;
    return lower.find("load") != std::string::npos || lower.find("save") != std::string::npos;
}

std::string WithoutLeftOutLines(std::string_view script) {
    std::string kept;
    while (!script.empty()) {
        const size_t end = script.find('\n');
        const std::string_view line = script.substr(0, end);
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        if (!LeftOut(line)) {
            kept.append(line);
            kept.push_back('\n');
        }
    }
    return kept;
}

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik::fuzz;
    static const ScratchFolder folder;
    const FixedSettings settings;
    std::istringstream in(WithoutLeftOutLines(std::string_view(reinterpret_cast<const char*>(data), size)));
    std::ostringstream out, err;
    const int status = tarvik::host::RunScript(in, "fuzz.tvk", folder.Path(), out, err);
    Check(status == 0 || status == 1, "tarvik run returned " + std::to_string(status));
    Check((status == 0) == err.str().empty(), "a failed run names no line, or a good one complained");
    return 0;
}
