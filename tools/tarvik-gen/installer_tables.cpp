#include "installer_tables.hpp"

#include <map>
#include <stdexcept>

#include <tarvik/server/guids.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/resources.hpp>
#include <tarvik/server/type_library.hpp>

namespace tarvik::gen {

namespace {

namespace server = tarvik::server;

std::string VersionString(const server::VersionInfo& info, std::string_view key) {
    for (const server::VersionString& entry : info.strings)
        if (entry.key == key) return entry.value;
    throw std::logic_error("no version string " + std::string(key));
}

// An installer version has three fields; the fourth of the version block is always 0.
std::string ProductVersion(const server::VersionInfo& info) {
    return std::to_string(info.productVersion[0]) + "." + std::to_string(info.productVersion[1]) + "." +
           std::to_string(info.productVersion[2]);
}

std::map<std::string, std::string, std::less<>> SourceNames(Package package) {
    const server::VersionInfo& version = server::VersionBlock();
    const std::vector<InstallerServer>& servers = InstallerServers();
    const server::Guid& upgradeCode =
        package == Package::X86 ? server::kInstallerX86UpgradeGuid : server::kInstallerX64UpgradeGuid;
    return {
        {"PRODUCT", VersionString(version, "ProductName")},
        {"DESCRIPTION", VersionString(version, "FileDescription")},
        {"COMMENTS", VersionString(version, "Comments")},
        {"MANUFACTURER", std::string(server::CompanyName())},
        {"VERSION", ProductVersion(version)},
        {"UPGRADE_CODE", server::GuidText(upgradeCode)},
        {"FEATURE", std::string(kInstallerFeature)},
        {"X86_COMPONENT", std::string(servers[0].component)},
        {"X86_COMPONENT_GUID", server::GuidText(server::kInstallerX86ComponentGuid)},
        {"X86_FILE", std::string(servers[0].file)},
        {"X86_FOLDER", std::string(servers[0].folder)},
        {"X64_COMPONENT", std::string(servers[1].component)},
        {"X64_COMPONENT_GUID", server::GuidText(server::kInstallerX64ComponentGuid)},
        {"X64_FILE", std::string(servers[1].file)},
        {"X64_FOLDER", std::string(servers[1].folder)},
    };
}

// Text for XML: the names the template fills in are attribute values.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// A table file: the column names, their types, then the table's name and its key columns,
// then the rows. The installer's tables take no tab or line break inside a field.
class TableFile {
public:
    TableFile(std::string name, std::vector<std::string_view> columns, std::vector<std::string_view> types,
              std::vector<std::string_view> keys)
        : name_(std::move(name)), width_(columns.size()) {
        Line(std::vector<std::string>(columns.begin(), columns.end()));
        Line(std::vector<std::string>(types.begin(), types.end()));
        std::vector<std::string> header{name_};
        header.insert(header.end(), keys.begin(), keys.end());
        Line(header);
    }

    void Row(const std::vector<std::string>& fields) {
        if (fields.size() != width_) throw std::logic_error("a row of " + name_ + " has the wrong width");
        for (const std::string& field : fields)
            if (field.find_first_of("\t\r\n") != std::string::npos)
                throw std::logic_error("a field of " + name_ + " holds a tab or a line break");
        Line(fields);
    }

    InstallerTable Done() && { return {name_, std::move(text_)}; }

private:
    void Line(const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) text_ += (i ? "\t" : "") + fields[i];
        text_ += "\r\n";
    }

    std::string name_;
    std::size_t width_;
    std::string text_;
};

// A type library's version in the registry: hexadecimal numbers.
std::string Hex(unsigned number) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[number % 16]);
        number /= 16;
    } while (number != 0);
    return out;
}

std::string Replaced(std::string text, std::string_view token, std::string_view by) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
    return text;
}

InstallerTable ClassTable(Package package) {
    TableFile table("Class",
                    {"CLSID", "Context", "Component_", "ProgId_Default", "Description", "AppId_", "FileTypeMask",
                     "Icon_", "IconIndex", "DefInprocHandler", "Argument", "Feature_", "Attributes"},
                    {"s38", "s32", "s72", "S255", "L255", "S38", "S255", "S72", "I2", "S32", "S255", "s38", "I2"},
                    {"CLSID", "Context", "Component_"});
    for (const InstallerServer& server : PackageServers(package))
        table.Row({server::GuidText(server::ControlClass().guid), "InprocServer32", std::string(server.component),
                   server::ProgId(), std::string(server::ControlClass().name), "", "", "", "", "", "",
                   std::string(kInstallerFeature), ""});
    return std::move(table).Done();
}

InstallerTable ProgIdTable() {
    TableFile table("ProgId", {"ProgId", "ProgId_Parent", "Class_", "Description", "Icon_", "IconIndex"},
                    {"s255", "S255", "S38", "L255", "S72", "I2"}, {"ProgId"});
    table.Row({server::ProgId(), "", server::GuidText(server::ControlClass().guid),
               std::string(server::ControlClass().name), "", ""});
    return std::move(table).Done();
}

InstallerTable TypeLibTable(Package package) {
    const server::Library& library = server::TypeLibrary();
    TableFile table("TypeLib",
                    {"LibID", "Language", "Component_", "Version", "Description", "Directory_", "Feature_", "Cost"},
                    {"s38", "i2", "s72", "I4", "L128", "S72", "s38", "I4"}, {"LibID", "Language", "Component_"});
    // The version's major number above its minor one, a byte each.
    const std::string version = std::to_string(library.majorVersion * 256 + library.minorVersion);
    for (const InstallerServer& server : PackageServers(package))
        table.Row({server::GuidText(library.guid), std::to_string(library.lcid), std::string(server.component), version,
                   std::string(library.help), std::string(server.folder), std::string(kInstallerFeature), ""});
    return std::move(table).Done();
}

// Every key and value of the registration, once per server, the server's path as the
// installer's reference to its file. Root 0 is HKEY_CLASSES_ROOT, which a per-machine
// installation writes machine-wide, in the view of the component's bitness. A key without
// values is created, and removed with the server, by the name "*".
//
// The keys that the Class and ProgId tables write are here as well, with the same values:
// an installer may read one Class row per class identifier (Wine's does) and so register
// one server of the two, and the ProgID must reach both views where they are not shared.
// The type library is registered under the neutral locale too, as the server's own
// registration does: the system registers it under its own locale only, and a lookup for
// another locale falls back to the neutral one. The name "-" removes the type library's
// key with the servers: an installer may leave the registration of the other bitness
// behind (Wine's does).
InstallerTable RegistryTable(Package package) {
    TableFile table("Registry", {"Registry", "Root", "Key", "Name", "Value", "Component_"},
                    {"s72", "i2", "l255", "L255", "L0", "s72"}, {"Registry"});
    const server::Library& library = server::TypeLibrary();
    const std::string libraryKey = "TypeLib\\" + server::GuidText(library.guid);
    const std::string neutralKey =
        libraryKey + "\\" + Hex(library.majorVersion) + "." + Hex(library.minorVersion) + "\\0\\";
    for (const InstallerServer& server : PackageServers(package)) {
        const std::string component(server.component);
        const std::string path = "[#" + std::string(server.file) + "]";
        int row = 0;
        const auto id = [&] { return component + "_" + std::to_string(++row); };
        for (const server::RegistryKey& key : server::RegistrationKeys()) {
            if (key.values.empty()) table.Row({id(), "0", key.path, "*", "", component});
            for (const server::RegistryValue& value : key.values)
                table.Row(
                    {id(), "0", key.path, value.name, Replaced(value.data, server::kServerPathToken, path), component});
        }
        table.Row({id(), "0", neutralKey + std::string(server.system), "", path, component});
        table.Row({id(), "0", libraryKey, "-", "", component});
    }
    return std::move(table).Done();
}

}  // namespace

const std::vector<InstallerServer>& InstallerServers() {
    static const std::vector<InstallerServer> servers{
        {"ServerX86", "TarvikonX86", "FolderX86", "win32"},
        {"ServerX64", "TarvikonX64", "FolderX64", "win64"},
    };
    return servers;
}

std::span<const InstallerServer> PackageServers(Package package) {
    const std::span<const InstallerServer> servers = InstallerServers();
    return package == Package::X86 ? servers.first(1) : servers;
}

std::string FilledInstallerSource(std::string_view source, Package package) {
    const auto names = SourceNames(package);
    std::string out;
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t open = source.find('%', at);
        if (open == std::string_view::npos) {
            out += source.substr(at);
            break;
        }
        const std::size_t close = source.find('%', open + 1);
        if (close == std::string_view::npos) throw std::invalid_argument("an unclosed % in the installer source");
        const auto found = names.find(source.substr(open + 1, close - open - 1));
        if (found == names.end())
            throw std::invalid_argument("unknown name %" + std::string(source.substr(open + 1, close - open - 1)) +
                                        "% in the installer source");
        out += source.substr(at, open - at);
        out += XmlEscaped(found->second);
        at = close + 1;
    }
    return out;
}

std::vector<InstallerTable> RegistrationTables(Package package) {
    return {ClassTable(package), ProgIdTable(), TypeLibTable(package), RegistryTable(package)};
}

}  // namespace tarvik::gen
