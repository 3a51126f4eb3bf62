#pragma once
// The Windows Installer packages of the servers, from the description: the filled-in
// WiX source and the tables that register the servers (Class, ProgId, TypeLib, Registry)
// as installer table files (.idt), for msibuild to put in place of wixl's.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::gen {

// One server in the package: its component, its file, its folder, and the system its type
// library is registered for.
struct InstallerServer {
    std::string_view component;
    std::string_view file;
    std::string_view folder;
    std::string_view system;
};
// The 32-bit server, then the 64-bit one.
const std::vector<InstallerServer>& InstallerServers();
inline constexpr std::string_view kInstallerFeature = "Control";

// The two packages: one for 32-bit Windows with the 32-bit server, one for 64-bit Windows
// with both (a 64-bit system runs 32-bit hosts too).
enum class Package { X86, X64 };
std::span<const InstallerServer> PackageServers(Package package);

// The template with every %NAME% it uses filled in; an unknown name is an error.
std::string FilledInstallerSource(std::string_view source, Package package);

struct InstallerTable {
    std::string name;  // the table's name, and the file's: NAME.idt
    std::string text;  // tab-separated, CR LF
};
std::vector<InstallerTable> RegistrationTables(Package package);

}  // namespace tarvik::gen
