// Bag files on disk: a save replaces the file whole or not at all and only
// where a user could; a read takes regular files of a bounded size only.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/bag/property_bag.hpp>

namespace tarvik::bag {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

MemoryBag BagWithNote(std::string note) {
    MemoryBag bag;
    bag.Set("Separador", "/");
    bag.Set("Nota", Variant(std::move(note)));
    return bag;
}

// The message of what `f` throws as std::runtime_error, or "" when it throws nothing.
template <class F>
std::string Failure(F&& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

mode_t Permissions(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777;
}

class BagFiles : public ::testing::Test {
protected:
    BagFiles() : dir(fs::temp_directory_path() / ("tarvik_files_" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BagFiles() override { fs::remove_all(dir); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

// ---- Saving

TEST_F(BagFiles, ALinkPlantedAtATemporaryNameIsNeitherFollowedNorClobbered) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "precious\n";
    fs::create_symlink(victim, dir / "t1.bag.tmp");

    WriteBagFile(dir / "t1.bag", BagWithNote("new"));

    EXPECT_EQ(Content(victim), "precious\n");
    EXPECT_TRUE(fs::is_symlink(dir / "t1.bag.tmp"));
    EXPECT_EQ(ReadBagFile(dir / "t1.bag").ReadProperty("Nota", ""), Variant("new"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"t1.bag", "t1.bag.tmp", "victim"}));
}

TEST_F(BagFiles, ConcurrentSavesNeverShowAnEmptyOrTornFile) {
    const fs::path file = dir / "t1.bag";
    const MemoryBag a = BagWithNote(std::string(20000, 'a'));
    const MemoryBag b = BagWithNote(std::string(30000, 'b'));
    const std::string textA = BagText(a), textB = BagText(b);
    WriteBagFile(file, a);

    std::atomic<int> writing{2};
    std::atomic<int> failures{0};
    auto writer = [&](const MemoryBag& bag) {
        for (int i = 0; i < 300; ++i) {
            try {
                WriteBagFile(file, bag);
            } catch (const std::exception&) {
                ++failures;
            }
        }
        --writing;
    };
    std::thread first(writer, std::cref(a)), second(writer, std::cref(b));
    int reads = 0, bad = 0;
    while (writing > 0) {
        const std::string seen = Content(file);
        ++reads;
        if (seen != textA && seen != textB) ++bad;
    }
    first.join();
    second.join();
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"t1.bag"});
}

TEST_F(BagFiles, ATargetThatIsNotARegularFileIsRefusedAndKept) {
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::ofstream(dir / "real.bag") << "Dia = 5\n";
    fs::create_symlink(dir / "real.bag", dir / "link.bag");
    struct Case {
        const char* name;
        const char* reason;
        fs::file_type type;
    };
    const Case cases[] = {
        {"folder", "it is a folder", fs::file_type::directory},
        {"fifo", "it is not a regular file", fs::file_type::fifo},
        {"link.bag", "it is a symbolic link", fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        const fs::path target = dir / c.name;
        EXPECT_EQ(Failure([&] { WriteBagFile(target, BagWithNote("x")); }),
                  "cannot write bag file '" + target.string() + "': " + c.reason);
        EXPECT_EQ(fs::symlink_status(target).type(), c.type) << c.name;
    }
    EXPECT_EQ(Content(dir / "real.bag"), "Dia = 5\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "folder", "link.bag", "real.bag"}));
}

TEST_F(BagFiles, AnExistingFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    for (const mode_t mode : {0600, 0640, 0604, 0660}) {
        const fs::path file = dir / ("t" + std::to_string(mode) + ".bag");
        std::ofstream(file) << "Dia = 5\n";
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        WriteBagFile(file, BagWithNote("x"));
        EXPECT_EQ(Permissions(file), mode) << std::oct << mode;
    }
    const mode_t previous = ::umask(022);
    WriteBagFile(dir / "new.bag", BagWithNote("x"));
    ::umask(previous);
    EXPECT_EQ(Permissions(dir / "new.bag"), 0644u);
}

// Root may write anything; a file left without write bits was still not meant to be replaced.
TEST_F(BagFiles, AFileItsOwnerMadeReadOnlyIsNotReplaced) {
    const fs::path file = dir / "t1.bag";
    std::ofstream(file) << "Dia = 5\n";
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(Failure([&] { WriteBagFile(file, BagWithNote("x")); }),
              "cannot write bag file '" + file.string() + "': it is read-only");
    EXPECT_EQ(Content(file), "Dia = 5\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"t1.bag"});
}

TEST_F(BagFiles, AFailedSaveNamesTheTargetAndLeavesNoTemporary) {
    const fs::path missing = dir / "missing" / "t1.bag";
    const std::string message = Failure([&] { WriteBagFile(missing, BagWithNote("x")); });
    EXPECT_EQ(message, "cannot write bag file '" + missing.string() + "': No such file or directory");

    // A write that fails half-way (here at the file size limit) keeps the old file.
    const fs::path file = dir / "t1.bag";
    std::ofstream(file) << "Dia = 5\n";
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string tooLarge = Failure([&] { WriteBagFile(file, BagWithNote(std::string(10000, 'x'))); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(tooLarge, "cannot write bag file '" + file.string() + "': File too large");
    EXPECT_EQ(Content(file), "Dia = 5\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"t1.bag"});
}

TEST_F(BagFiles, NamesOfUpTo255BytesAreSaved) {
    for (const std::size_t length : {252u, 253u, 254u, 255u}) {
        const fs::path file = dir / (std::string(length - 4, 'n') + ".bag");
        WriteBagFile(file, BagWithNote("long"));
        EXPECT_EQ(ReadBagFile(file).ReadProperty("Nota", ""), Variant("long")) << length;
        EXPECT_EQ(Names(), std::vector<std::string>{file.filename().string()});
        fs::remove(file);
    }
}

// A save stopped half-way, as a signal or kill -9 stops it: in a child whose file size limit
// ends it inside the write. `ending` installs what the child does with the signal.
int SaveStoppedHalfWay(const fs::path& file, void (*ending)()) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::umask(022);
        ending();
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            WriteBagFile(file, BagWithNote(std::string(10000, 'x')));
        } catch (...) {}
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

extern "C" void RemoveAndEnd(int signal) {
    RemoveTemporariesInProgress();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

TEST_F(BagFiles, ATemporaryIsReadableByItsOwnerOnlyUntilItIsComplete) {
    // Killed inside the write (SIGXFSZ's own action), the temporary stays as it was then.
    for (const bool existing : {false, true}) {
        const fs::path file = dir / "t1.bag";
        fs::remove(file);
        if (existing) {
            std::ofstream(file) << "Dia = 5\n";
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        }
        EXPECT_EQ(SaveStoppedHalfWay(file, [] { std::signal(SIGXFSZ, SIG_DFL); }), SIGXFSZ);
        const std::vector<std::string> names = Names();
        ASSERT_EQ(names.size(), existing ? 2u : 1u);
        const std::string temporary = names.front();
        EXPECT_TRUE(temporary.starts_with(".tarvik-") && temporary.ends_with(".tmp")) << temporary;
        EXPECT_EQ(Permissions(dir / temporary), 0600u) << "target existing: " << existing;
        if (existing) {
            EXPECT_EQ(Content(file), "Dia = 5\n");
        }
        fs::remove(dir / temporary);
    }
}

TEST_F(BagFiles, ASignalThatEndsTheProgramRemovesTheTemporaryOfASaveInProgress) {
    const fs::path file = dir / "t1.bag";
    std::ofstream(file) << "Dia = 5\n";
    // The write past the limit raises SIGXFSZ, whose handler ends the child with SIGTERM.
    const int signal = SaveStoppedHalfWay(file, [] {
        std::signal(SIGTERM, RemoveAndEnd);
        std::signal(SIGXFSZ, [](int) { std::raise(SIGTERM); });
    });
    EXPECT_EQ(signal, SIGTERM);
    EXPECT_EQ(Names(), std::vector<std::string>{"t1.bag"});
    EXPECT_EQ(Content(file), "Dia = 5\n");
}

// The name given is replaced, as a write-and-rename editor replaces it: a link elsewhere
// keeps the content it had.
TEST_F(BagFiles, AHardLinkToTheFileKeepsTheOldContent) {
    const fs::path file = dir / "t1.bag", other = dir / "other.bag";
    std::ofstream(file) << "Dia = 5\n";
    fs::create_hard_link(file, other);
    WriteBagFile(file, BagWithNote("new"));
    EXPECT_EQ(ReadBagFile(file).ReadProperty("Nota", ""), Variant("new"));
    EXPECT_EQ(Content(other), "Dia = 5\n");
    EXPECT_EQ(fs::hard_link_count(file), 1u);
    EXPECT_EQ(fs::hard_link_count(other), 1u);
}

// ---- Reading

TEST_F(BagFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);  // a read that waited on it would hang here
    const fs::path large = dir / "large.bag";
    std::ofstream(large).close();
    fs::resize_file(large, kMaxFileSize + 1);
    struct Case {
        fs::path file;
        const char* reason;
    };
    std::vector<Case> cases = {
        {dir, "it is a folder"},
        {dir / "fifo", "it is not a regular file"},
        {large, "it is larger than 16 MiB"},
        {dir / "missing.bag", "No such file or directory"},
    };
    if (fs::exists("/dev/zero")) cases.push_back({"/dev/zero", "it is not a regular file"});
    // A regular file of no announced size whose every read fails (EIO): never an empty bag.
    if (fs::exists("/proc/self/mem")) cases.push_back({"/proc/self/mem", "Input/output error"});
    for (const Case& c : cases) {
        EXPECT_EQ(Failure([&] { ReadBagFile(c.file); }), "cannot read bag file '" + c.file.string() + "': " + c.reason);
    }
}

TEST_F(BagFiles, AFileOfExactlyTheBoundIsRead) {
    const fs::path file = dir / "bound.txt";
    std::ofstream(file).close();
    fs::resize_file(file, kMaxFileSize);
    EXPECT_EQ(ReadFileText(file).size(), kMaxFileSize);
}

}  // namespace
}  // namespace tarvik::bag
