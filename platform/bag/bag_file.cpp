// The property bag's files. Apart from the bag's text, which the Windows
// server's streams share, since that server reads and writes no files.
#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/bag/property_bag.hpp>

namespace tarvik::bag {

MemoryBag ReadBagFile(const std::filesystem::path& path) {
    std::string text;
    try {
        text = ReadFileText(path);
    } catch (const FileError& e) {
        throw std::runtime_error("cannot read bag file '" + path.string() + "': " + e.what());
    }
    return ParseBag(text);
}

void WriteBagFile(const std::filesystem::path& path, const MemoryBag& bag) {
    try {
        ReplaceFileText(path, BagText(bag));
    } catch (const FileError& e) {
        throw std::runtime_error("cannot write bag file '" + path.string() + "': " + e.what());
    }
}

}  // namespace tarvik::bag
