#pragma once
// The exports of Tarvikon.ocx and the module-definition file that gives them to the linker.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvik::server {

inline constexpr std::string_view kServerFileName = "Tarvikon.ocx";

struct Export {
    std::string_view name;
    uint32_t argumentBytes;  // the stdcall decoration of the 32-bit function: name@bytes
    uint16_t ordinal;
};

// The machine a server file is built for: the 32-bit one decorates stdcall names, the 64-bit one does not.
enum class Machine { X86, X64 };

// The four entry points of an in-process server, by ordinal, and DllInstall (per-user registration) as the fifth.
std::span<const Export> Exports() noexcept;

// "DllGetClassObject@12": the symbol the 32-bit compiler gives the function.
std::string DecoratedName(const Export& entry);

// The .def text. The exports are private: nobody links against the server, the system loads it.
std::string ModuleDefinition(Machine machine = Machine::X86);

}  // namespace tarvik::server
