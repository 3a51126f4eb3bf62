// tarvik-gen: writes the server's resource script, .res file, module-definition file or
// registration data, all from the description in server/.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/server/module_definition.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/resources.hpp>
#include "installer_tables.hpp"

namespace {

namespace fs = std::filesystem;
namespace server = tarvik::server;
namespace gen = tarvik::gen;

constexpr std::string_view kUsage =
    "usage: tarvik-gen rc OUTFILE                resource script, and the toolbox bitmap beside it\n"
    "       tarvik-gen res OUTFILE [TLB]         binary .res file, with TYPELIB 1 when TLB is given\n"
    "       tarvik-gen def OUTFILE [x86|x64]     module-definition file for 32-bit (default) or 64-bit Windows\n"
    "       tarvik-gen registry OUTFILE          registration data as a REGEDIT4 file\n"
    "       tarvik-gen installer TEMPLATE OUTDIR [x86|x64]\n"
    "                                            the WiX source of the package for 32-bit or 64-bit\n"
    "                                            (default) Windows from TEMPLATE, and its registration\n"
    "                                            tables (.idt), in OUTDIR\n";

class Failure : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

void WriteFile(const fs::path& path, std::span<const char> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw Failure("cannot write " + path.string());
}

void WriteFile(const fs::path& path, std::span<const uint8_t> bytes) {
    WriteFile(path, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The script names the bitmap without a directory, so the two files travel together.
void WriteScript(const fs::path& out) {
    const server::ScriptFiles files;
    WriteFile(out.parent_path() / files.toolboxBitmap, server::ToolboxBitmapFile());
    WriteFile(out, server::ResourceScript(files));
}

void WriteResources(const fs::path& out, const std::vector<std::string_view>& rest) {
    const std::vector<uint8_t> typeLibrary = rest.empty() ? std::vector<uint8_t>{} : ReadFile(rest[0]);
    if (!rest.empty() && typeLibrary.empty()) throw Failure("empty type library " + std::string(rest[0]));
    WriteFile(out, server::ResourceFile(typeLibrary));
}

void WriteInstaller(const fs::path& source, const fs::path& out, gen::Package package) {
    const std::vector<uint8_t> bytes = ReadFile(source);
    const std::string filled = gen::FilledInstallerSource(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), package);
    fs::create_directories(out);
    WriteFile(out / "Tarvikon.wxs", filled);
    for (const gen::InstallerTable& table : gen::RegistrationTables(package))
        WriteFile(out / (table.name + ".idt"), table.text);
}

// The 32-bit machine unless another is named.
server::Machine MachineNamed(const std::vector<std::string_view>& rest) {
    if (rest.empty() || rest[0] == "x86") return server::Machine::X86;
    if (rest[0] == "x64") return server::Machine::X64;
    throw std::invalid_argument("unknown machine");
}

gen::Package PackageNamed(std::string_view name) {
    if (name == "x86") return gen::Package::X86;
    if (name == "x64") return gen::Package::X64;
    throw std::invalid_argument("unknown package");
}

int Run(const std::vector<std::string_view>& args) {
    if (args.size() < 2) throw std::invalid_argument("missing arguments");
    const std::string_view what = args[0];
    const fs::path out(args[1]);
    const std::vector<std::string_view> rest(args.begin() + 2, args.end());
    const bool noMore = rest.empty();
    if (what == "rc" && noMore) WriteScript(out);
    else if (what == "res" && rest.size() <= 1) WriteResources(out, rest);
    else if (what == "def" && rest.size() <= 1) WriteFile(out, server::ModuleDefinition(MachineNamed(rest)));
    else if (what == "installer" && (rest.size() == 1 || rest.size() == 2))
        WriteInstaller(out, rest[0], PackageNamed(rest.size() == 2 ? rest[1] : "x64"));
    else if (what == "registry" && noMore) WriteFile(out, server::RegistryScript(server::RegistrationKeys()));
    else throw std::invalid_argument("unknown command");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const std::invalid_argument&) {
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tarvik-gen: " << e.what() << "\n";
        return 1;
    }
}
