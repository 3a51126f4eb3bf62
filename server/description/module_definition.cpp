#include <tarvik/server/module_definition.hpp>

namespace tarvik::server {

namespace {

constexpr Export kExports[] = {
    {"DllCanUnloadNow", 0, 1},     {"DllGetClassObject", 12, 2}, {"DllRegisterServer", 0, 3},
    {"DllUnregisterServer", 0, 4}, {"DllInstall", 8, 5},
};

}  // namespace

std::span<const Export> Exports() noexcept { return kExports; }

std::string DecoratedName(const Export& entry) {
    return std::string(entry.name) + "@" + std::to_string(entry.argumentBytes);
}

std::string ModuleDefinition(Machine machine) {
    std::string out = "LIBRARY " + std::string(kServerFileName) + "\nEXPORTS\n";
    for (const Export& entry : kExports) {
        out += "    " + std::string(entry.name);
        if (machine == Machine::X86) out += " = " + DecoratedName(entry);
        out += " @" + std::to_string(entry.ordinal) + " PRIVATE\n";
    }
    return out;
}

}  // namespace tarvik::server
