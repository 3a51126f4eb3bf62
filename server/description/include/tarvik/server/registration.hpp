#pragma once
// What DllRegisterServer writes under HKEY_CLASSES_ROOT and DllUnregisterServer removes, as data.
// The type library's own keys are left to the system's type-library registration.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::server {

// The miscellaneous-status bits of the class, with the numbers OLE gives them.
enum MiscStatus : uint32_t {
    kMiscRecomposeOnResize = 0x1,
    kMiscCantLinkInside = 0x10,
    kMiscInsideOut = 0x80,
    kMiscActivateWhenVisible = 0x100,
    kMiscSetClientSiteFirst = 0x20000,
};
inline constexpr uint32_t kClassMiscStatus =
    kMiscSetClientSiteFirst | kMiscActivateWhenVisible | kMiscInsideOut | kMiscCantLinkInside | kMiscRecomposeOnResize;

inline constexpr std::string_view kThreadingModel = "Apartment";

// Stands in a value for the full path of the server file; the server puts its own path in.
inline constexpr std::string_view kServerPathToken = "%SERVER%";

// The programmatic identifier: the library's name and the class's, joined by a full stop.
std::string ProgId();

struct RegistryValue {
    std::string name;  // empty: the key's default value
    std::string data;  // always a text value
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

struct RegistryKey {
    std::string path;  // under HKEY_CLASSES_ROOT, "\" between the parts
    std::vector<RegistryValue> values;
    friend bool operator==(const RegistryKey&, const RegistryKey&) = default;
};

// In writing order, every key after its parent: written front to back, removed back to front
// (so each key is empty of subkeys when its turn comes). The server path is kServerPathToken.
std::vector<RegistryKey> RegistrationKeys();
// The same with the server path put in.
std::vector<RegistryKey> RegistrationKeys(std::string_view serverPath);

// The keys as a REGEDIT4 file, for reading and for comparing with a registry.
std::string RegistryScript(std::span<const RegistryKey> keys);

}  // namespace tarvik::server
