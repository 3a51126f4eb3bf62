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

// The four entry points of an in-process server, by ordinal.
std::span<const Export> Exports() noexcept;

// "DllGetClassObject@12": the symbol the 32-bit compiler gives the function.
std::string DecoratedName(const Export& entry);

// The .def text. The exports are private: nobody links against the server, the system loads it.
std::string ModuleDefinition();

}  // namespace tarvik::server
