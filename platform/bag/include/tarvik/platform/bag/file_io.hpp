#pragma once
// Reading and writing the project's text files (bags, form files, scripts):
// only regular files of a bounded size are read, and a file is replaced whole
// or not at all.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvik::bag {

// Generous for a text a person or a control writes; a device or a runaway file stays out of memory.
inline constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;

// Why a file could not be read or written, in words ("it is a folder"); what() holds the
// reason only, for the caller to put after the name the user gave.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole content of `path`. Refuses a file that is not regular (without waiting on a
// FIFO or touching a device) or is larger than kMaxFileSize; a failed read is an error.
std::string ReadFileText(const std::filesystem::path& path);

// Replaces `path` with `text` through a temporary file of a unique name in the same folder,
// written and synced before it is renamed over `path`: a reader sees the old file or the new
// one, never a part. Refuses a `path` that exists and is not a regular file, or that its
// permissions keep from being written; an existing file keeps its permission bits, a new one
// gets 0666 less the umask. The temporary is readable by its owner only until it is complete,
// and never outlives a failure. Another hard link to `path` keeps the old content: the name
// given is what is replaced.
void ReplaceFileText(const std::filesystem::path& path, std::string_view text);

#ifndef _WIN32
// Removes the temporaries of the saves in progress. Safe in a signal handler: for one that
// ends the program (SIGINT, SIGTERM, SIGHUP), which would otherwise leave them behind.
void RemoveTemporariesInProgress() noexcept;
#endif

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `text` without the UTF-8 byte-order mark an editor may have put at its start.
constexpr std::string_view WithoutByteOrderMark(std::string_view text) noexcept {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

}  // namespace tarvik::bag
