// The project's text files on Windows, for the scripted host that drives the real
// server there: the same rules as on POSIX systems, in the system's own calls.
#include <tarvik/platform/bag/file_io.hpp>

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

namespace tarvik::bag {
namespace {

FileError SystemError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return FileError("No such file or directory");
    case ERROR_ACCESS_DENIED: return FileError("Permission denied");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError("No space left on device");
    default: return FileError("system error " + std::to_string(error));
    }
}

FileError TooLarge() { return FileError("it is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB"); }

class Handle {
public:
    explicit Handle(HANDLE h) noexcept : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    HANDLE get() const noexcept { return h_; }
    explicit operator bool() const noexcept { return h_ != INVALID_HANDLE_VALUE; }
    void Close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(h)) throw SystemError(GetLastError());
    }
    void CloseQuietly() noexcept {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// Whether a file is at `path`; something there that may not be replaced is refused.
bool RegularFileExists(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
        throw SystemError(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw FileError("it is a folder");
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) throw FileError("it is a symbolic link");
    if (attributes & FILE_ATTRIBUTE_READONLY) throw FileError("it is read-only");
    return true;
}

}  // namespace

std::string ReadFileText(const std::filesystem::path& path) {
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        // A folder cannot be opened this way; say what it is rather than "access denied".
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            throw FileError("it is a folder");
        throw SystemError(error);
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) throw FileError("it is not a regular file");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) throw SystemError(GetLastError());
    if (static_cast<unsigned long long>(size.QuadPart) > kMaxFileSize) throw TooLarge();

    std::string text;
    text.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) throw SystemError(GetLastError());
        if (got == 0) return text;
        if (text.size() + got > kMaxFileSize) throw TooLarge();
        text.append(buffer, got);
    }
}

void ReplaceFileText(const std::filesystem::path& path, std::string_view text) {
    RegularFileExists(path);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::filesystem::path temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t name[40];
        swprintf(name, sizeof name / sizeof name[0], L".tarvik-%016llx.tmp", static_cast<unsigned long long>(random()));
        temporary = folder / name;
        // CREATE_NEW: never an existing file, never followed anywhere.
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) throw SystemError(GetLastError());
    }
    if (created == INVALID_HANDLE_VALUE) throw SystemError(ERROR_FILE_EXISTS);
    Handle file(created);
    try {
        while (!text.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
            if (!WriteFile(file.get(), text.data(), chunk, &written, nullptr)) throw SystemError(GetLastError());
            text.remove_prefix(written);
        }
        if (!FlushFileBuffers(file.get())) throw SystemError(GetLastError());
        file.Close();
        if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            throw SystemError(GetLastError());
    } catch (...) {
        // Closed first: an open file cannot be removed.
        file.CloseQuietly();
        DeleteFileW(temporary.c_str());
        throw;
    }
}

}  // namespace tarvik::bag

#endif  // _WIN32
