#pragma once
// The Windows Installer package of both servers, from the description: the filled-in
// WiX source and the tables that register the servers (Class, ProgId, TypeLib, Registry)
// as installer table files (.idt), for msibuild to put in place of wixl's.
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

// The template with every %NAME% it uses filled in; an unknown name is an error.
std::string FilledInstallerSource(std::string_view source);

struct InstallerTable {
    std::string name;  // the table's name, and the file's: NAME.idt
    std::string text;  // tab-separated, CR LF
};
std::vector<InstallerTable> RegistrationTables();

}  // namespace tarvik::gen
