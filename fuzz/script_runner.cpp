// `tarvik run` scripts with the files they read and write: any text either fails
// on a line, with a message, or runs to its end; neither crashes nor hangs. Each
// input runs in a scratch folder of its own, which starts with the files the input
// names, so that the file layer (loads, saves, their refusals) is fuzzed too and
// nothing outside the folder is touched.
//
// The input: the script, then any number of files, each after a line
// `=== FILE NAME` (NAME a plain file name) and up to the next such line.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/script/script_parser.hpp>
#include "fuzz_support.hpp"
#include "script_host.hpp"

namespace tarvik::fuzz {
namespace {

namespace fs = std::filesystem;

// A folder of this input's own, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tarvik-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) Broken("cannot make a temporary folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const noexcept { return path_; }

private:
    fs::path path_;
};

constexpr std::string_view kFileLine = "=== FILE ";

struct Input {
    std::string script;
    std::map<std::string, std::string> files;  // name, content
};

// A name that stays in the folder: one component, not . or .., no NUL.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

Input Split(std::string_view data) {
    Input input;
    std::string* into = &input.script;
    while (!data.empty()) {
        const size_t end = data.find('\n');
        const std::string_view line = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        if (line.starts_with(kFileLine)) {
            const std::string name(line.substr(kFileLine.size()));
            into = PlainName(name) ? &input.files[name] : nullptr;
            continue;
        }
        if (into == nullptr) continue;
        into->append(line);
        into->push_back('\n');
    }
    return input;
}

// A name that a load or save may use: relative and never above the folder. A name that
// names a subfolder the folder lacks is refused by the system, as it should be.
bool StaysInFolder(const std::string& name) {
    const fs::path path(name);
    if (path.is_absolute() || path.has_root_name()) return false;
    for (const fs::path& part : path) {
        if (part == "..") return false;
    }
    return true;
}

bool Confined(const host::Command& c) {
    if (c.kind == host::Command::Kind::On && c.handler) return Confined(*c.handler);
    const bool touchesFile =
        c.kind == host::Command::Kind::Load || (c.kind == host::Command::Kind::Save && !c.text.empty());
    return !touchesFile || StaysInFolder(c.text);
}

// Lines whose file would lie outside the folder are left out; a line that does not
// parse is kept, and fails the run as it would.
std::string ConfinedScript(std::string_view script) {
    std::string kept;
    while (!script.empty()) {
        const size_t end = script.find('\n');
        const std::string line(script.substr(0, end));
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        bool keep = true;
        if (!host::IsSkipped(line)) {
            try {
                keep = Confined(host::ParseCommand(line));
            } catch (const std::exception&) {}
        }
        if (keep) kept += line + '\n';
    }
    return kept;
}

std::string Content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik::fuzz;
    const Input input = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    const ScratchFolder folder;
    for (const auto& [name, content] : input.files) std::ofstream(folder.Path() / name, std::ios::binary) << content;

    const FixedSettings settings;
    std::istringstream in(ConfinedScript(input.script));
    std::ostringstream out, err;
    const int status = tarvik::host::RunScript(in, "fuzz.tvk", folder.Path(), out, err);
    Check(status == 0 || status == 1, "tarvik run returned " + std::to_string(status));
    Check((status == 0) == err.str().empty(), "a failed run names no line, or a good one complained");

    // What a save wrote is a whole bag; no temporary outlives its save.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        const auto given = input.files.find(name);
        const bool temporary = name.starts_with(".tarvik-") && name.ends_with(".tmp");
        Check(!temporary || given != input.files.end(), "a temporary was left: " + name);
        if (!entry.is_regular_file()) continue;
        const std::string content = Content(entry.path());
        if (given != input.files.end() && given->second == content) continue;
        try {
            tarvik::bag::ParseBag(content);
        } catch (const std::exception& e) {
            Broken("a saved file is no bag: " + name + ": " + e.what());
        }
    }
    return 0;
}
