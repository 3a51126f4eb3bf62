#pragma once
// Every identifier the server publishes, in one place. Ours were drawn at random once;
// hosts and registries remember them, so they never change.
#include <array>
#include <cstdint>
#include <string>

namespace tarvik::server {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};
    friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

// The 16 bytes as they lie in memory on Windows: the first three fields little-endian.
constexpr std::array<uint8_t, 16> GuidBytes(const Guid& guid) {
    std::array<uint8_t, 16> bytes{};
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(guid.data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<uint8_t>(guid.data2 >> (8 * i));
    for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<uint8_t>(guid.data3 >> (8 * i));
    for (int i = 0; i < 8; ++i) bytes[8 + i] = guid.data4[i];
    return bytes;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, as the registry writes it.
inline std::string GuidText(const Guid& guid) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "{";
    const auto hex = [&](uint32_t value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    };
    hex(guid.data1, 8);
    text += '-';
    hex(guid.data2, 4);
    text += '-';
    hex(guid.data3, 4);
    text += '-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2) text += '-';
        hex(guid.data4[i], 2);
    }
    return text + "}";
}

// ---- Ours
// 3B151466-161D-4DE8-9104-FEAD0AC142A8
inline constexpr Guid kLibraryGuid{0x3B151466, 0x161D, 0x4DE8, {0x91, 0x04, 0xFE, 0xAD, 0x0A, 0xC1, 0x42, 0xA8}};
// 48D4C949-DC47-4550-9763-0AB5E1A5F812: _Tarvik
inline constexpr Guid kInterfaceGuid{0x48D4C949, 0xDC47, 0x4550, {0x97, 0x63, 0x0A, 0xB5, 0xE1, 0xA5, 0xF8, 0x12}};
// C0122166-0EF2-4CDE-9192-FC5B410D4294: Tarvik
inline constexpr Guid kClassGuid{0xC0122166, 0x0EF2, 0x4CDE, {0x91, 0x92, 0xFC, 0x5B, 0x41, 0x0D, 0x42, 0x94}};
// 79FFE120-5FB4-4B35-88EA-01DB77142C9A: __Tarvik
inline constexpr Guid kEventInterfaceGuid{0x79FFE120, 0x5FB4, 0x4B35, {0x88, 0xEA, 0x01, 0xDB, 0x77, 0x14, 0x2C, 0x9A}};
// 3C954D68-C74C-43DE-8E5B-ADB4764004DD
inline constexpr Guid kDigitosDiaMesGuid{0x3C954D68, 0xC74C, 0x43DE, {0x8E, 0x5B, 0xAD, 0xB4, 0x76, 0x40, 0x04, 0xDD}};
// 8A9C2273-7C6E-437B-9F71-9E7B414A7D30
inline constexpr Guid kDigitosAñoGuid{0x8A9C2273, 0x7C6E, 0x437B, {0x9F, 0x71, 0x9E, 0x7B, 0x41, 0x4A, 0x7D, 0x30}};
// C19D6958-9904-41CD-8C1F-3CC1E7C458D0
inline constexpr Guid kAppearanceGuid{0xC19D6958, 0x9904, 0x41CD, {0x8C, 0x1F, 0x3C, 0xC1, 0xE7, 0xC4, 0x58, 0xD0}};
// 2CA44C22-1280-4B32-BD32-A4795409418D
inline constexpr Guid kBorderStyleGuid{0x2CA44C22, 0x1280, 0x4B32, {0xBD, 0x32, 0xA4, 0x79, 0x54, 0x09, 0x41, 0x8D}};
// EA9F717D-D09D-41B2-8E16-E3391E457951
inline constexpr Guid kAlignmentVConstantsGuid{
    0xEA9F717D, 0xD09D, 0x41B2, {0x8E, 0x16, 0xE3, 0x39, 0x1E, 0x45, 0x79, 0x51}};
// F2EB6ACE-2D97-44A8-998C-CC0245926EFF
inline constexpr Guid kFormatoConstantsGuid{
    0xF2EB6ACE, 0x2D97, 0x44A8, {0x99, 0x8C, 0xCC, 0x02, 0x45, 0x92, 0x6E, 0xFF}};
// 6042D10A-2FC4-4B96-8326-072FA4F6F7C9: our own copy of the framework's alignment enumeration
inline constexpr Guid kAlignmentConstantsGuid{
    0x6042D10A, 0x2FC4, 0x4B96, {0x83, 0x26, 0x07, 0x2F, 0xA4, 0xF6, 0xF7, 0xC9}};
// C546805B-180C-442C-B30E-0223033FFDB7: the upgrade code of the 64-bit Windows package, the
// same for every version
inline constexpr Guid kInstallerX64UpgradeGuid{
    0xC546805B, 0x180C, 0x442C, {0xB3, 0x0E, 0x02, 0x23, 0x03, 0x3F, 0xFD, 0xB7}};
// BEB030D6-16F6-42D8-A514-F992A88032FB: the upgrade code of the 32-bit Windows package, its
// own, so that an upgrade of either package never removes the other
inline constexpr Guid kInstallerX86UpgradeGuid{
    0xBEB030D6, 0x16F6, 0x42D8, {0xA5, 0x14, 0xF9, 0x92, 0xA8, 0x80, 0x32, 0xFB}};
// F3584B0D-22F1-468A-8A42-3BC6DF91C281: the installer's component of the 32-bit server
inline constexpr Guid kInstallerX86ComponentGuid{
    0xF3584B0D, 0x22F1, 0x468A, {0x8A, 0x42, 0x3B, 0xC6, 0xDF, 0x91, 0xC2, 0x81}};
// 5545BB62-3F5A-4529-A2C0-19C68FE002EE: the installer's component of the 64-bit server
inline constexpr Guid kInstallerX64ComponentGuid{
    0x5545BB62, 0x3F5A, 0x4529, {0xA2, 0xC0, 0x19, 0xC6, 0x8F, 0xE0, 0x02, 0xEE}};

// ---- The system's, which we refer to
// 00020430-0000-0000-C000-000000000046: the standard OLE type library (stdole2.tlb)
inline constexpr Guid kStandardOleLibraryGuid{
    0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// 00020400-0000-0000-C000-000000000046
inline constexpr Guid kIDispatchGuid{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// BEF6E003-A874-101A-8BBA-00AA00300CAB: the standard font dispatch interface
inline constexpr Guid kFontGuid{0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
// 66504301-BE0F-101A-8BBB-00AA00300CAB
inline constexpr Guid kOleColorGuid{0x66504301, 0xBE0F, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
// 00020424-0000-0000-C000-000000000046: the automation marshaler, proxy of every dual interface
inline constexpr Guid kAutomationMarshalerGuid{
    0x00020424, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace tarvik::server
