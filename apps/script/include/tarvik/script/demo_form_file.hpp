#pragma once
// The demo's form file: every control's property bag in one text file, each
// under a `[Name]` line, its entries as `KEY = VALUE` lines of a bag file.
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tarvik/platform/bag/property_bag.hpp>

namespace tarvik::demo {

// Control name and its bag, in the order of the file.
using FormBags = std::vector<std::pair<std::string, bag::MemoryBag>>;

const bag::MemoryBag* BagOf(const FormBags& bags, std::string_view control) noexcept;

// what() names the file and, when there is one, the 1-based line: "form.bags:4: expected KEY = VALUE".
struct FormFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string FormFileText(const FormBags& bags);
// `controls` are the names a section may carry. Throws FormFileError, naming `fileName`.
FormBags ParseFormFile(std::string_view text, std::span<const std::string_view> controls, const std::string& fileName);
// Refuses, as FormFileError, what bag::ReadFileText refuses: a folder, a FIFO, a device,
// a file beyond 16 MiB, a failed read.
FormBags ReadFormFile(const std::filesystem::path& path, std::span<const std::string_view> controls);
// Whole or not at all (bag::ReplaceFileText), so a failed save leaves the old file whole.
void WriteFormFile(const std::filesystem::path& path, const FormBags& bags);

}  // namespace tarvik::demo
