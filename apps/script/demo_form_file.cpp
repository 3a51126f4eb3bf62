#include <tarvik/script/demo_form_file.hpp>

#include <algorithm>
#include <optional>

#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/script/script_parser.hpp>

namespace tarvik::demo {
namespace {

std::string_view Trimmed(std::string_view s) noexcept {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The name of a `[Name]` line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) noexcept {
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return Trimmed(line.substr(1, line.size() - 2));
}

struct Section {
    std::string name;
    int firstLine = 0;  // the line after the `[Name]` line
    std::string text;
};

FormFileError ErrorAt(const std::string& fileName, int line, const std::string& message) {
    return FormFileError(fileName + ":" + std::to_string(line) + ": " + message);
}

std::vector<Section> SplitSections(std::string_view text, std::span<const std::string_view> controls,
                                   const std::string& fileName) {
    std::vector<Section> sections;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        const std::string_view line = Trimmed(raw);
        if (const auto name = SectionName(line)) {
            const auto known =
                std::ranges::find_if(controls, [&](std::string_view c) { return conv::NamesEqual(c, *name); });
            if (known == controls.end())
                throw ErrorAt(fileName, number, "no control named '" + std::string(*name) + "' on the form");
            const bool repeated =
                std::ranges::any_of(sections, [&](const Section& s) { return conv::NamesEqual(s.name, *known); });
            if (repeated) throw ErrorAt(fileName, number, "a second [" + std::string(*known) + "] section");
            sections.push_back(Section{std::string(*known), number + 1, {}});
            continue;
        }
        if (sections.empty()) {
            if (line.empty() || line.front() == '#') continue;
            throw ErrorAt(fileName, number, "expected a [Control] line before the first KEY = VALUE");
        }
        sections.back().text += raw;
        sections.back().text += '\n';
    }
    return sections;
}

}  // namespace

const bag::MemoryBag* BagOf(const FormBags& bags, std::string_view control) noexcept {
    for (const auto& [name, bag] : bags) {
        if (conv::NamesEqual(name, control)) return &bag;
    }
    return nullptr;
}

std::string FormFileText(const FormBags& bags) {
    std::string text = "# tarvik demo: the property bag of each control on the form\n";
    for (const auto& [name, bag] : bags) {
        text += "\n[" + name + "]\n";
        text += bag::BagText(bag);
    }
    return text;
}

FormBags ParseFormFile(std::string_view text, std::span<const std::string_view> controls, const std::string& fileName) {
    FormBags bags;
    for (const Section& section : SplitSections(bag::WithoutByteOrderMark(text), controls, fileName)) {
        try {
            bags.emplace_back(section.name, bag::ParseBag(section.text));
        } catch (const bag::BagFormatError& e) {
            throw ErrorAt(fileName, section.firstLine + e.line - 1, e.detail);
        }
    }
    if (bags.empty()) throw FormFileError(fileName + ": no [Control] section: not a form file of tarvik demo");
    return bags;
}

FormBags ReadFormFile(const std::filesystem::path& path, std::span<const std::string_view> controls) {
    // Cut and escaped, so that the reason after a long name still shows.
    const std::string name = host::ShownName(path.string());
    std::string text;
    try {
        text = bag::ReadFileText(path);
    } catch (const bag::FileError& e) {
        throw FormFileError(name + ": cannot read it: " + e.what());
    }
    return ParseFormFile(text, controls, name);
}

void WriteFormFile(const std::filesystem::path& path, const FormBags& bags) {
    try {
        bag::ReplaceFileText(path, FormFileText(bags));
    } catch (const bag::FileError& e) {
        throw FormFileError(path.string() + ": cannot write it: " + e.what());
    }
}

}  // namespace tarvik::demo
