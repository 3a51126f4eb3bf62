// The project's text files on POSIX systems; file_io_win32.cpp holds the same rules
// for the scripted host on Windows (the server itself reads no files).
#include <tarvik/platform/bag/file_io.hpp>

#ifndef _WIN32

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik::bag {
namespace {

constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

FileError SystemError(int error) { return FileError(std::strerror(error)); }

FileError NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return FileError("it is a folder");
    if (S_ISLNK(mode)) return FileError("it is a symbolic link");
    return FileError("it is not a regular file");
}

FileError TooLarge() { return FileError("it is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB"); }

class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    // Closes now, so that a failure to write back is seen (close may report it).
    void Close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) throw SystemError(errno);
    }

private:
    int fd_;
};

// The temporaries of saves in progress, for a signal that ends the program to remove:
// entries claimed and published through atomics, so that a handler reads only whole names.
class TemporaryRegistry {
public:
    // The entry the name went into, or -1 when every entry is taken or the name is too long
    // (the save goes on; only a signal would then leave its temporary).
    int Publish(const char* path) noexcept {
        const std::size_t length = std::strlen(path);
        if (length >= PATH_MAX) return -1;
        for (int i = 0; i < kCapacity; ++i) {
            int expected = kFree;
            if (!names_[i].state.compare_exchange_strong(expected, kFilling)) continue;
            std::memcpy(names_[i].path, path, length + 1);
            names_[i].state.store(kPublished);
            return i;
        }
        return -1;
    }
    void Withdraw(int entry) noexcept {
        if (entry < 0) return;
        int expected = kPublished;
        // An entry a handler is removing stays taken: the program is ending.
        names_[entry].state.compare_exchange_strong(expected, kFree);
    }
    void RemoveAll() noexcept {
        for (PublishedName& name : names_) {
            int expected = kPublished;
            if (name.state.compare_exchange_strong(expected, kRemoving)) ::unlink(name.path);
        }
    }

private:
    static constexpr int kCapacity = 16;
    enum : int { kFree, kFilling, kPublished, kRemoving };
    struct PublishedName {
        std::atomic<int> state{kFree};
        char path[PATH_MAX];
    };
    static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the entries");
    std::array<PublishedName, kCapacity> names_{};
};

// Constant-initialised: a signal handler never runs its construction.
constinit TemporaryRegistry registry;

TemporaryRegistry& Registry() noexcept { return registry; }

// A file created for this save alone: a name nobody else uses, never a link followed,
// readable by its owner only until it is complete. Removed again unless it was renamed
// into place.
class Temporary {
public:
    explicit Temporary(const std::filesystem::path& folder) {
        thread_local std::mt19937_64 random{std::random_device{}()};
        for (int attempt = 0; attempt < 100; ++attempt) {
            char name[32];
            // Short, whatever the target's name: a target of 255 bytes still gets a temporary.
            std::snprintf(name, sizeof name, ".tarvik-%016llx.tmp", static_cast<unsigned long long>(random()));
            path_ = folder / name;
            // 0600: another user who opened it now would keep a descriptor to the finished bag.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                fd_.emplace(fd);
                entry_ = Registry().Publish(path_.c_str());
                return;
            }
            if (errno != EEXIST) throw SystemError(errno);
        }
        throw SystemError(EEXIST);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() {
        fd_.reset();
        if (!placed_) ::unlink(path_.c_str());
        Registry().Withdraw(entry_);
    }

    Descriptor& File() noexcept { return *fd_; }
    void RenameTo(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) throw SystemError(errno);
        placed_ = true;
    }

private:
    std::filesystem::path path_;
    std::optional<Descriptor> fd_;
    int entry_ = -1;
    bool placed_ = false;
};

// The process's umask, as a new file would meet it. Linux states it in /proc; elsewhere it
// can only be read by setting it, which a mutex keeps to one thread of this module.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// The existing target's status, or nullopt when there is none yet.
std::optional<struct stat> ReplaceableTarget(const std::filesystem::path& target) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throw SystemError(errno);
    }
    if (!S_ISREG(status.st_mode)) throw NotRegular(status.st_mode);
    // access() grants root everything; a file without a write bit was still meant to stay.
    if ((status.st_mode & kWriteBits) == 0) throw FileError("it is read-only");
    if (::access(target.c_str(), W_OK) != 0) throw SystemError(errno);
    return status;
}

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw SystemError(errno);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The rename lives in the folder: without this a crash could still lose it.
void SyncFolder(const std::filesystem::path& folder) noexcept {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

}  // namespace

std::string ReadFileText(const std::filesystem::path& path) {
    // A look before opening: opening a device or a FIFO may already do something.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw SystemError(errno);
    if (!S_ISREG(status.st_mode)) throw NotRegular(status.st_mode);
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) throw SystemError(errno);
    // And after: the name may have been given to something else in between.
    if (::fstat(fd.get(), &status) != 0) throw SystemError(errno);
    if (!S_ISREG(status.st_mode)) throw NotRegular(status.st_mode);
    if (static_cast<std::size_t>(status.st_size) > kMaxFileSize) throw TooLarge();

    std::string text;
    text.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw SystemError(errno);
        }
        if (got == 0) return text;
        // A file that grows while it is read, or one that reports no size (/proc), is bounded too.
        if (text.size() + static_cast<std::size_t>(got) > kMaxFileSize) throw TooLarge();
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

void ReplaceFileText(const std::filesystem::path& path, std::string_view text) {
    const std::optional<struct stat> existing = ReplaceableTarget(path);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    Temporary temporary(folder);
    const int fd = temporary.File().get();
    WriteAll(fd, text);
    // A file system that cannot sync at all (EINVAL) still holds what was written.
    if (::fsync(fd) != 0 && errno != EINVAL) throw SystemError(errno);
    // The final owner and mode only now that the content is whole: the file is still private.
    mode_t mode = 0666 & ~CurrentUmask();
    if (existing) {
        // Best effort: only root may give the file back to its owner.
        if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid())
            (void)!::fchown(fd, existing->st_uid, existing->st_gid);
        mode = existing->st_mode & kPermissionBits;
    }
    if (::fchmod(fd, mode) != 0) throw SystemError(errno);
    temporary.File().Close();
    temporary.RenameTo(path);
    SyncFolder(folder);
}

void RemoveTemporariesInProgress() noexcept { Registry().RemoveAll(); }

}  // namespace tarvik::bag

#endif  // _WIN32
