#pragma once
// The resources of Tarvikon.ocx: what they hold, and the two forms the build feeds to a
// resource compiler or a linker (a resource script and a binary .res file).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/server/guids.hpp>

namespace tarvik::server {

// The maker's name and the legal notice: settings of the build, not texts of the code.
std::string_view CompanyName() noexcept;
std::string_view LegalCopyright() noexcept;

// Spanish (Spain), primary language 10, sublanguage 1: every resource carries it.
inline constexpr uint16_t kResourceLanguage = 0x040A;
inline constexpr uint16_t kTypeLibraryResource = 1;
inline constexpr std::string_view kTypeLibraryResourceType = "TYPELIB";
inline constexpr std::string_view kInterfaceIdResourceType = "_IID_TARVIK";
inline constexpr std::string_view kEventInterfaceIdResourceType = "_SRCIID_TARVIK";
inline constexpr uint16_t kIdentifierResource = 1;
inline constexpr uint16_t kToolboxBitmapResource = 30000;
inline constexpr uint16_t kVersionResource = 1;

// The standard resource types that we use, by their numbers.
inline constexpr uint16_t kBitmapType = 2;
inline constexpr uint16_t kVersionType = 16;

struct VersionString {
    std::string_view key;
    std::string value;  // UTF-8
};

struct VersionInfo {
    std::array<uint16_t, 4> fileVersion;
    std::array<uint16_t, 4> productVersion;
    uint32_t fileFlagsMask;
    uint32_t fileFlags;
    uint32_t fileOs;
    uint32_t fileType;
    uint32_t fileSubtype;
    std::string_view stringTable;  // language and code page as eight hexadecimal digits
    uint16_t translationLanguage;
    uint16_t translationCodePage;
    std::vector<VersionString> strings;
};
const VersionInfo& VersionBlock();

// 20 bytes: the length 16 as a 32-bit little-endian number, then the identifier.
std::array<uint8_t, 20> IdentifierResource(const Guid& guid);

inline constexpr int kToolboxBitmapWidth = 16;
inline constexpr int kToolboxBitmapHeight = 15;
// The toolbox image as a 24-bit device-independent bitmap without a palette or file header,
// as a BITMAP resource holds it.
std::vector<uint8_t> ToolboxBitmap();
// The same image as a .bmp file, for the resource script to name.
std::vector<uint8_t> ToolboxBitmapFile();

// The VS_VERSIONINFO structure of the version resource.
std::vector<uint8_t> VersionResource();

// The whole Win32 .res file. TYPELIB 1 is left out when no type library bytes are given.
std::vector<uint8_t> ResourceFile(std::span<const uint8_t> typeLibrary = {});

// The resource script, UTF-8, for a resource compiler reading code page 65001. It names the
// type library and the bitmap by the files given.
struct ScriptFiles {
    std::string typeLibrary = "Tarvikon.tlb";
    std::string toolboxBitmap = "Tarvikon.bmp";
};
std::string ResourceScript(const ScriptFiles& files = {});

}  // namespace tarvik::server
