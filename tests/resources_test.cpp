#include <tarvik/server/resources.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <tarvik/platform/utf8.hpp>
#include <tarvik/server/module_definition.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>

namespace tarvik::server {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

uint32_t U16(std::span<const uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

// ---- A reader of .res files, to look at what we wrote entry by entry.

using Id = std::variant<uint32_t, std::string>;  // an ordinal, or an ASCII name

struct Entry {
    Id type;
    Id name;
    uint16_t language;
    Bytes data;
};

Id ReadId(std::span<const uint8_t> b, std::size_t& at) {
    if (U16(b, at) == 0xFFFF) {
        const uint32_t ordinal = U16(b, at + 2);
        at += 4;
        return ordinal;
    }
    std::string name;
    for (; U16(b, at) != 0; at += 2) name += static_cast<char>(U16(b, at));
    at += 2;
    return name;
}

std::vector<Entry> ReadRes(std::span<const uint8_t> b) {
    std::vector<Entry> entries;
    for (std::size_t at = 0; at < b.size();) {
        const uint32_t dataSize = U32(b, at);
        const uint32_t headerSize = U32(b, at + 4);
        std::size_t cursor = at + 8;
        Entry entry;
        entry.type = ReadId(b, cursor);
        entry.name = ReadId(b, cursor);
        cursor = (cursor + 3) / 4 * 4;
        entry.language = static_cast<uint16_t>(U16(b, cursor + 6));
        EXPECT_EQ(cursor + 16, at + headerSize);
        entry.data.assign(b.begin() + at + headerSize, b.begin() + at + headerSize + dataSize);
        entries.push_back(std::move(entry));
        at = (at + headerSize + dataSize + 3) / 4 * 4;
    }
    return entries;
}

Bytes Span(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Resources, IdentifierResourcesHoldTheLengthThenTheGuid) {
    const Bytes expected{16,   0,    0,    0,    0x00, 0x04, 0x02, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    EXPECT_EQ(Span(IdentifierResource(kIDispatchGuid)), expected);
}

TEST(Resources, ToolboxBitmapIsA16By15TwentyFourBitDibWithoutPalette) {
    const Bytes dib = ToolboxBitmap();
    ASSERT_EQ(dib.size(), 40u + 16 * 3 * 15);
    EXPECT_EQ(U32(dib, 0), 40u);    // header size
    EXPECT_EQ(U32(dib, 4), 16u);    // width
    EXPECT_EQ(U32(dib, 8), 15u);    // height, bottom-up
    EXPECT_EQ(U16(dib, 12), 1u);    // planes
    EXPECT_EQ(U16(dib, 14), 24u);   // bits per pixel
    EXPECT_EQ(U32(dib, 16), 0u);    // uncompressed
    EXPECT_EQ(U32(dib, 20), 720u);  // image size
    EXPECT_EQ(U32(dib, 32), 0u);    // no palette entries
    EXPECT_EQ(ToolboxBitmap(), dib);

    const Bytes file = ToolboxBitmapFile();
    ASSERT_EQ(file.size(), 14 + dib.size());
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14));
}

TEST(Resources, VersionBlockHoldsThePublishedStrings) {
    const VersionInfo& info = VersionBlock();
    EXPECT_THAT(info.fileVersion, testing::ElementsAre(2, 0, 0, 0));
    EXPECT_THAT(info.productVersion, testing::ElementsAre(2, 0, 0, 0));
    EXPECT_EQ(info.fileFlags, 0u);
    EXPECT_EQ(info.fileOs, 0x4u);
    EXPECT_EQ(info.fileType, 0x2u);
    EXPECT_EQ(info.stringTable, "040A04B0");
    EXPECT_EQ(info.translationLanguage, 0x040A);
    EXPECT_EQ(info.translationCodePage, 0x04B0);
    std::vector<std::pair<std::string, std::string>> strings;
    for (const VersionString& s : info.strings) strings.emplace_back(s.key, s.value);
    EXPECT_THAT(strings, testing::ElementsAre(
                             testing::Pair("Comments", "Control ActiveX Tarvik"),
                             testing::Pair("CompanyName", std::string(CompanyName())),
                             testing::Pair("FileDescription", "Control ActiveX para fechas"),
                             testing::Pair("LegalCopyright", std::string(LegalCopyright())),
                             testing::Pair("ProductName", "Control Tarvik"), testing::Pair("FileVersion", "2.00"),
                             testing::Pair("ProductVersion", "2.00"), testing::Pair("InternalName", "Tarvikon"),
                             testing::Pair("OriginalFilename", "Tarvikon.ocx"), testing::Pair("OLESelfRegister", "")));
    EXPECT_FALSE(CompanyName().empty());
    EXPECT_FALSE(LegalCopyright().empty());
}

// The project's version names the installer packages, the shared libraries and the package
// configuration; the servers say theirs in the version block, and the two must agree.
TEST(Resources, VersionBlockIsTheProjectVersion) {
    const VersionInfo& info = VersionBlock();
    for (const auto& version : {info.fileVersion, info.productVersion}) {
        EXPECT_EQ(std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]),
                  TARVIK_PROJECT_VERSION);
        EXPECT_EQ(version[3], 0);
    }
}

TEST(Resources, ResFileStartsWithTheEmptyEntryAndListsEveryResource) {
    const Bytes typeLibrary{'M', 'S', 'F', 'T', 1, 2, 3};
    const Bytes res = ResourceFile(typeLibrary);
    const Bytes empty{0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0,
                      0, 0, 0, 0, 0,  0, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0};
    ASSERT_GE(res.size(), empty.size());
    EXPECT_TRUE(std::equal(empty.begin(), empty.end(), res.begin()));
    EXPECT_EQ(res.size() % 4, 0u);

    const std::vector<Entry> entries = ReadRes(res);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[1].type, Id("TYPELIB"));
    EXPECT_EQ(entries[1].name, Id(1u));
    EXPECT_EQ(entries[1].data, typeLibrary);
    EXPECT_EQ(entries[2].type, Id("_IID_TARVIK"));
    EXPECT_EQ(entries[2].data, Span(IdentifierResource(kInterfaceGuid)));
    EXPECT_EQ(entries[3].type, Id("_SRCIID_TARVIK"));
    EXPECT_EQ(entries[3].data, Span(IdentifierResource(kEventInterfaceGuid)));
    EXPECT_EQ(entries[4].type, Id(2u));
    EXPECT_EQ(entries[4].name, Id(30000u));
    EXPECT_EQ(entries[4].data, ToolboxBitmap());
    EXPECT_EQ(entries[5].type, Id(16u));
    EXPECT_EQ(entries[5].name, Id(1u));
    EXPECT_EQ(entries[5].data, VersionResource());
    for (std::size_t i = 1; i < entries.size(); ++i) EXPECT_EQ(entries[i].language, 0x040A);
}

TEST(Resources, ResFileLeavesOutTheTypeLibraryWhenNoneIsGiven) {
    const std::vector<Entry> entries = ReadRes(ResourceFile());
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1].type, Id("_IID_TARVIK"));
}

TEST(Resources, VersionResourceLengthsAddUp) {
    const Bytes v = VersionResource();
    EXPECT_EQ(U16(v, 0), v.size());
    EXPECT_EQ(U16(v, 2), 52u);  // the fixed file information
    EXPECT_EQ(U16(v, 4), 0u);   // binary
    EXPECT_EQ(U32(v, 40), 0xFEEF04BDu);
    EXPECT_EQ(U32(v, 48), 0x00020000u);  // 2.0
    EXPECT_EQ(U32(v, 52), 0u);           // .0.0
}

TEST(Resources, ScriptNamesItsFilesAndCarriesSpanishLanguage) {
    const std::string script = ResourceScript({"lib.tlb", "pic.bmp"});
    EXPECT_THAT(script, testing::HasSubstr("LANGUAGE 10, 1\n"));
    EXPECT_THAT(script, testing::HasSubstr("1 TYPELIB \"lib.tlb\"\n"));
    EXPECT_THAT(script, testing::HasSubstr("30000 BITMAP \"pic.bmp\"\n"));
    EXPECT_THAT(script, testing::HasSubstr("VALUE \"OLESelfRegister\", \"\"\n"));
    EXPECT_THAT(script, testing::HasSubstr("VALUE \"Translation\", 0x040A, 0x04B0\n"));
}

TEST(ModuleDefinition, FivePrivateExportsByOrdinal) {
    EXPECT_EQ(ModuleDefinition(Machine::X86), "LIBRARY Tarvikon.ocx\n"
                                              "EXPORTS\n"
                                              "    DllCanUnloadNow = DllCanUnloadNow@0 @1 PRIVATE\n"
                                              "    DllGetClassObject = DllGetClassObject@12 @2 PRIVATE\n"
                                              "    DllRegisterServer = DllRegisterServer@0 @3 PRIVATE\n"
                                              "    DllUnregisterServer = DllUnregisterServer@0 @4 PRIVATE\n"
                                              "    DllInstall = DllInstall@8 @5 PRIVATE\n");
}

// The 64-bit compiler does not decorate: each export is its plain name.
TEST(ModuleDefinition, SixtyFourBitNamesAreUndecorated) {
    EXPECT_EQ(ModuleDefinition(Machine::X64), "LIBRARY Tarvikon.ocx\n"
                                              "EXPORTS\n"
                                              "    DllCanUnloadNow @1 PRIVATE\n"
                                              "    DllGetClassObject @2 PRIVATE\n"
                                              "    DllRegisterServer @3 PRIVATE\n"
                                              "    DllUnregisterServer @4 PRIVATE\n"
                                              "    DllInstall @5 PRIVATE\n");
}

// ---- Registration

std::map<std::string, std::vector<RegistryValue>> ByPath(const std::vector<RegistryKey>& keys) {
    std::map<std::string, std::vector<RegistryValue>> out;
    for (const RegistryKey& key : keys) {
        EXPECT_FALSE(out.contains(key.path)) << key.path << " listed twice";
        out[key.path] = key.values;
    }
    return out;
}

std::vector<RegistryValue> Default(std::string data) { return {{"", std::move(data)}}; }

TEST(Registration, ClassProgIdAndInterfaces) {
    const std::string clsid = "CLSID\\" + GuidText(kClassGuid);
    const std::string libid = GuidText(kLibraryGuid);
    const auto keys = ByPath(RegistrationKeys("C:\\x\\Tarvikon.ocx"));
    EXPECT_EQ(ProgId(), "Tarvikon.Tarvik");
    EXPECT_EQ(kClassMiscStatus, 0x20191u);

    std::map<std::string, std::vector<RegistryValue>> expected{
        {clsid, Default("Tarvik")},
        {clsid + "\\InprocServer32", {{"", "C:\\x\\Tarvikon.ocx"}, {"ThreadingModel", "Apartment"}}},
        {clsid + "\\ProgID", Default("Tarvikon.Tarvik")},
        {clsid + "\\Control", {}},
        {clsid + "\\ToolboxBitmap32", Default("C:\\x\\Tarvikon.ocx, 30000")},
        {clsid + "\\MiscStatus", Default("131473")},
        {clsid + "\\MiscStatus\\1", Default("131473")},
        {clsid + "\\TypeLib", Default(libid)},
        {clsid + "\\Version", Default("5.0")},
        {"Tarvikon.Tarvik", Default("Tarvik")},
        {"Tarvikon.Tarvik\\CLSID", Default(GuidText(kClassGuid))},
    };
    for (const auto& [guid, name] :
         {std::pair{kInterfaceGuid, "_Tarvik"}, std::pair{kEventInterfaceGuid, "__Tarvik"}}) {
        const std::string key = "Interface\\" + GuidText(guid);
        expected[key] = Default(name);
        // Both proxy keys name the same class, whatever the type library's registration wrote first.
        expected[key + "\\ProxyStubClsid"] = Default("{00020424-0000-0000-C000-000000000046}");
        expected[key + "\\ProxyStubClsid32"] = Default("{00020424-0000-0000-C000-000000000046}");
        expected[key + "\\TypeLib"] = {{"", libid}, {"Version", "5.0"}};
    }
    EXPECT_EQ(keys, expected);
}

TEST(Registration, EveryKeyFollowsItsParent) {
    const std::vector<RegistryKey> keys = RegistrationKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t cut = keys[i].path.rfind('\\');
        if (cut == std::string::npos) continue;
        const std::string parent = keys[i].path.substr(0, cut);
        if (parent == "CLSID" || parent == "Interface") continue;
        const bool parentBefore = std::any_of(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&](const RegistryKey& k) { return k.path == parent; });
        EXPECT_TRUE(parentBefore) << keys[i].path;
    }
}

TEST(Registration, ThePathTokenStandsWhereThePathGoes) {
    const auto keys = ByPath(RegistrationKeys());
    const std::string clsid = "CLSID\\" + GuidText(kClassGuid);
    EXPECT_EQ(keys.at(clsid + "\\InprocServer32").at(0).data, kServerPathToken);
    EXPECT_EQ(keys.at(clsid + "\\ToolboxBitmap32").at(0).data, std::string(kServerPathToken) + ", 30000");
}

TEST(Registration, ScriptEscapesBackslashes) {
    const std::vector<RegistryKey> keys{{"A\\B", {{"", "C:\\d \"e\""}, {"N", "v"}}}, {"A\\B\\C", {}}};
    EXPECT_EQ(RegistryScript(keys), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\A\\B]\n@=\"C:\\\\d "
                                    "\\\"e\\\"\"\n\"N\"=\"v\"\n\n[HKEY_CLASSES_ROOT\\A\\B\\C]\n");
}

// ---- Read back by the mingw-w64 resource compiler, which we did not write.
#ifdef TARVIK_WINDRES

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes SlurpBytes(const fs::path& path) {
    const std::string text = Slurp(path);
    return {text.begin(), text.end()};
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

class GeneratedFiles : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarvik-resources-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Runs a command in the work directory; its output goes to a log kept for a failing test.
    int Run(const std::string& command) const {
        const std::string line = "cd " + Quote(dir_) + " && " + command + " >>log.txt 2>&1";
        return std::system(line.c_str());
    }
    void Gen(const std::string& args) const {
        ASSERT_EQ(Run(Quote(TARVIK_GEN) + " " + args), 0) << Slurp(dir_ / "log.txt");
    }
    void Windres(const std::string& args) const {
        ASSERT_EQ(Run(Quote(TARVIK_WINDRES) + " " + args), 0) << Slurp(dir_ / "log.txt");
    }
    // The real type library is built on Windows; any bytes stand in for it here.
    void WriteTypeLibrary() const {
        const std::string bytes("MSFT\x02\0\x01\0placeholder", 19);
        std::ofstream(dir_ / "Tarvikon.tlb", std::ios::binary) << bytes;
    }

    fs::path dir_;
};

// A decompiled resource script, read back: its string and number syntax as windres writes it.
class Decompiled {
public:
    explicit Decompiled(std::string text) : text_(std::move(text)) {}

    // The data of a resource given as a BEGIN..END list of numbers and strings.
    Bytes Data(const std::string& header) const {
        const std::size_t at = text_.find("\n" + header);
        if (at == std::string::npos) return {};
        const std::size_t begin = text_.find("BEGIN", at) + 5;
        const std::size_t end = text_.find("\nEND", begin);
        return Values(text_.substr(begin, end - begin));
    }

    std::optional<std::string> Line(const std::string& start) const {
        std::istringstream lines(text_);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t first = line.find_first_not_of(' ');
            if (first != std::string::npos && line.compare(first, start.size(), start) == 0)
                return line.substr(first + start.size());
        }
        return std::nullopt;
    }

    // The VALUE lines of the string table, in order, the values as UTF-8.
    std::vector<std::pair<std::string, std::string>> StringValues() const {
        std::vector<std::pair<std::string, std::string>> out;
        const std::regex value(R"re(^\s*VALUE "([^"]*)", (L?"(?:[^"]|"")*")\s*$)re");
        std::istringstream lines(text_);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_match(line, match, value)) out.emplace_back(match[1].str(), Unquote(match[2].str()));
        }
        return out;
    }

    std::size_t Count(const std::string& what) const {
        std::size_t count = 0;
        for (std::size_t at = text_.find(what); at != std::string::npos; at = text_.find(what, at + 1)) ++count;
        return count;
    }

private:
    // The code units of a quoted string: "" for a quote, \\, \ooo octal, \xhhhh hexadecimal.
    static std::vector<uint32_t> Units(std::string_view quoted) {
        if (quoted.front() == 'L') quoted.remove_prefix(1);
        quoted = quoted.substr(1, quoted.size() - 2);
        std::vector<uint32_t> units;
        for (std::size_t i = 0; i < quoted.size(); ++i) {
            const char c = quoted[i];
            if (c == '"') {
                units.push_back('"');
                ++i;
            } else if (c != '\\') {
                units.push_back(static_cast<uint8_t>(c));
            } else if (quoted[i + 1] == 'x') {
                std::size_t n = i + 2;
                while (n < quoted.size() && n < i + 6 && std::isxdigit(static_cast<unsigned char>(quoted[n]))) ++n;
                units.push_back(std::stoul(std::string(quoted.substr(i + 2, n - i - 2)), nullptr, 16));
                i = n - 1;
            } else if (quoted[i + 1] >= '0' && quoted[i + 1] <= '7') {
                std::size_t n = i + 1;
                while (n < quoted.size() && n < i + 4 && quoted[n] >= '0' && quoted[n] <= '7') ++n;
                units.push_back(std::stoul(std::string(quoted.substr(i + 1, n - i - 1)), nullptr, 8));
                i = n - 1;
            } else {
                units.push_back(static_cast<uint8_t>(quoted[++i]));
            }
        }
        return units;
    }

    // Plain strings are the code page's bytes (UTF-8 here); L strings are UTF-16 units.
    static std::string Unquote(std::string_view quoted) {
        const bool wide = quoted.front() == 'L';
        const std::vector<uint32_t> units = Units(quoted);
        std::string out;
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (!wide) {
                out += static_cast<char>(units[i]);
            } else if (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size()) {
                utf8::AppendUtf8(out, 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                ++i;
            } else {
                utf8::AppendUtf8(out, units[i]);
            }
        }
        return out;
    }

    // Numbers with an L suffix are 32 bits, others 16; strings are their bytes without a terminator.
    static Bytes Values(const std::string& body) {
        Bytes out;
        const std::regex token(R"re((0x[0-9a-fA-F]+|[0-9]+)(L?)|("(?:[^"]|"")*"))re");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), token); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            if (m[3].matched) {
                for (const uint32_t unit : Units(m[3].str())) out.push_back(static_cast<uint8_t>(unit));
                continue;
            }
            const uint32_t value = std::stoul(m[1].str(), nullptr, 0);
            const int bytes = m[2].length() > 0 ? 4 : 2;
            for (int k = 0; k < bytes; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
        }
        return out;
    }

    std::string text_;
};

TEST_F(GeneratedFiles, DecompiledResFileSaysWhatTheDescriptionSays) {
    WriteTypeLibrary();
    Gen("res tarvik.res Tarvikon.tlb");
    Windres("-i tarvik.res -o out.rc");
    const Decompiled rc(Slurp(dir_ / "out.rc"));

    EXPECT_EQ(rc.Data("1 \"_IID_TARVIK\""), Span(IdentifierResource(DispatchInterface().guid)));
    EXPECT_EQ(rc.Data("1 \"_SRCIID_TARVIK\""), Span(IdentifierResource(EventInterface().guid)));
    EXPECT_EQ(rc.Data("30000 2 /* RT_BITMAP */"), ToolboxBitmap());
    EXPECT_EQ(rc.Data("1 \"TYPELIB\""), SlurpBytes(dir_ / "Tarvikon.tlb"));
    EXPECT_EQ(rc.Count("LANGUAGE 10, 1"), 1u);  // written once, it holds for every resource
    EXPECT_EQ(rc.Count("LANGUAGE "), 1u);

    const VersionInfo& info = VersionBlock();
    EXPECT_EQ(rc.Line("FILEVERSION "), "2, 0, 0, 0");
    EXPECT_EQ(rc.Line("PRODUCTVERSION "), "2, 0, 0, 0");
    EXPECT_EQ(rc.Line("FILEOS "), "0x4");
    EXPECT_EQ(rc.Line("FILETYPE "), "0x2");
    EXPECT_EQ(rc.Line("FILEFLAGS "), std::nullopt);  // none: the decompiler leaves out a zero
    EXPECT_EQ(rc.Line("BLOCK \"040A04B0\""), "");
    EXPECT_EQ(rc.Line("VALUE \"Translation\", "), "0x40a, 1200");

    std::vector<std::pair<std::string, std::string>> expected;
    for (const VersionString& s : info.strings) expected.emplace_back(s.key, s.value);
    EXPECT_EQ(rc.StringValues(), expected);
}

TEST_F(GeneratedFiles, ResFileWithoutTypeLibraryDecompiles) {
    Gen("res tarvik.res");
    Windres("-i tarvik.res -o out.rc");
    const Decompiled rc(Slurp(dir_ / "out.rc"));
    EXPECT_EQ(rc.Count("\"TYPELIB\""), 0u);
    EXPECT_EQ(rc.Data("1 \"_IID_TARVIK\""), Span(IdentifierResource(DispatchInterface().guid)));
}

// The script and the .res file are two spellings of one content: windres turns the script
// into exactly our bytes.
TEST_F(GeneratedFiles, ScriptCompilesToTheSameResFile) {
    WriteTypeLibrary();
    Gen("rc tarvikon.rc");
    Gen("res tarvik.res Tarvikon.tlb");
    Windres("-c 65001 -i tarvikon.rc -O coff -o x.o");
    Windres("-c 65001 -i tarvikon.rc -O res -o script.res");
    EXPECT_EQ(SlurpBytes(dir_ / "Tarvikon.bmp"), ToolboxBitmapFile());
    EXPECT_EQ(SlurpBytes(dir_ / "script.res"), SlurpBytes(dir_ / "tarvik.res"));
}

#ifdef TARVIK_DLLTOOL
TEST_F(GeneratedFiles, ModuleDefinitionReadsAsExports) {
    Gen("def tarvikon.def");
    ASSERT_EQ(Run(Quote(TARVIK_DLLTOOL) + " -d tarvikon.def -e tarvikon.exp -l libtarvikon.a"), 0)
        << Slurp(dir_ / "log.txt");
    Gen("def tarvikon64.def x64");
    EXPECT_EQ(Slurp(dir_ / "tarvikon64.def"), ModuleDefinition(Machine::X64));
}
#endif

// The installer's source names the servers' components, which its tables refer to; a name
// the generator does not know is refused rather than left in the package. The package for
// 64-bit Windows (the default) registers both servers, the one for 32-bit Windows only its
// own, each with an upgrade code of its own.
TEST_F(GeneratedFiles, InstallerSourceAndTablesAgree) {
    std::ofstream(dir_ / "good.wxs.in") << "<Component Id=\"%X86_COMPONENT%\" Guid=\"%X86_COMPONENT_GUID%\"/>"
                                           "<File Id=\"%X86_FILE%\"/><Product Version=\"%VERSION%\" "
                                           "UpgradeCode=\"%UPGRADE_CODE%\"/>";
    const std::string x86Server = "\t[#TarvikonX86], 30000\tServerX86\r\n";
    const std::string x64Server = "\t[#TarvikonX64]\tServerX64\r\n";
    struct Case {
        std::string arguments;
        std::string upgradeCode;
        bool x64;
    };
    for (const Case& c : {Case{"", "{C546805B-180C-442C-B30E-0223033FFDB7}", true},
                          Case{" x64", "{C546805B-180C-442C-B30E-0223033FFDB7}", true},
                          Case{" x86", "{BEB030D6-16F6-42D8-A514-F992A88032FB}", false}}) {
        SCOPED_TRACE(c.arguments);
        fs::remove_all(dir_ / "out");
        Gen("installer good.wxs.in out" + c.arguments);
        EXPECT_EQ(Slurp(dir_ / "out" / "Tarvikon.wxs"),
                  "<Component Id=\"ServerX86\" Guid=\"{F3584B0D-22F1-468A-8A42-3BC6DF91C281}\"/>"
                  "<File Id=\"TarvikonX86\"/><Product Version=\"2.0.0\" UpgradeCode=\"" +
                      c.upgradeCode + "\"/>");
        const std::string registry = Slurp(dir_ / "out" / "Registry.idt");
        EXPECT_THAT(registry, testing::HasSubstr(x86Server));
        EXPECT_EQ(registry.find(x64Server) != std::string::npos, c.x64);
        EXPECT_EQ(registry.find("ServerX64") != std::string::npos, c.x64);
        EXPECT_THAT(registry, testing::Not(testing::HasSubstr(std::string(kServerPathToken))));
        const std::string typeLibraries = Slurp(dir_ / "out" / "TypeLib.idt");
        EXPECT_THAT(typeLibraries, testing::HasSubstr("\t1033\tServerX86\t1280\t"));
        EXPECT_EQ(typeLibraries.find("\t1033\tServerX64\t1280\t") != std::string::npos, c.x64);
        EXPECT_EQ(Slurp(dir_ / "out" / "Class.idt").find("ServerX64") != std::string::npos, c.x64);
    }

    std::ofstream(dir_ / "bad.wxs.in") << "<Product Name=\"%NO_SUCH_NAME%\"/>";
    EXPECT_NE(Run(Quote(TARVIK_GEN) + " installer bad.wxs.in bad"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "bad" / "Tarvikon.wxs"));
    EXPECT_NE(Run(Quote(TARVIK_GEN) + " installer good.wxs.in arm arm"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "arm"));
}

TEST_F(GeneratedFiles, GeneratorRefusesBadArguments) {
    EXPECT_NE(Run(Quote(TARVIK_GEN)), 0);
    EXPECT_NE(Run(Quote(TARVIK_GEN) + " tlb out"), 0);
    EXPECT_NE(Run(Quote(TARVIK_GEN) + " def out.def arm"), 0);
    EXPECT_NE(Run(Quote(TARVIK_GEN) + " res out.res missing.tlb"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "out.res"));
}

#endif  // TARVIK_WINDRES

}  // namespace
}  // namespace tarvik::server
