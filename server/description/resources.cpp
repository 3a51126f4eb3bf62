#include <tarvik/server/resources.hpp>

#include <algorithm>
#include <variant>

#include <tarvik/platform/utf8.hpp>
#include <tarvik/server/module_definition.hpp>
#include <tarvik/server/type_library.hpp>

#if !defined(TARVIK_COMPANY) || !defined(TARVIK_COPYRIGHT)
#error "TARVIK_COMPANY and TARVIK_COPYRIGHT are build settings of the tarvik library"
#endif

namespace tarvik::server {

std::string_view CompanyName() noexcept { return TARVIK_COMPANY; }
std::string_view LegalCopyright() noexcept { return TARVIK_COPYRIGHT; }

const VersionInfo& VersionBlock() {
    static const VersionInfo block{
        .fileVersion = {2, 0, 0, 0},
        .productVersion = {2, 0, 0, 0},
        .fileFlagsMask = 0x3F,
        .fileFlags = 0,
        .fileOs = 0x4,    // 32-bit Windows
        .fileType = 0x2,  // dynamic-link library
        .fileSubtype = 0,
        .stringTable = "040A04B0",
        .translationLanguage = 0x040A,
        .translationCodePage = 0x04B0,
        .strings =
            {
                {"Comments", "Control ActiveX Tarvik"},
                {"CompanyName", std::string(CompanyName())},
                {"FileDescription", "Control ActiveX para fechas"},
                {"LegalCopyright", std::string(LegalCopyright())},
                {"ProductName", "Control Tarvik"},
                {"FileVersion", "2.00"},
                {"ProductVersion", "2.00"},
                {"InternalName", std::string(TypeLibrary().name)},
                {"OriginalFilename", std::string(kServerFileName)},
                // Present and empty: it tells a host that the server registers itself.
                {"OLESelfRegister", ""},
            },
    };
    return block;
}

namespace {

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PatchU16(Bytes& out, std::size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PadTo4(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

void Append(Bytes& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void PutUtf16z(Bytes& out, std::string_view text) {
    for (const char16_t unit : utf8::Utf16(text)) PutU16(out, unit);
    PutU16(out, 0);
}

// ---- The toolbox picture: a calendar leaf with a red heading, two rings and one day marked.

constexpr std::array<std::string_view, kToolboxBitmapHeight> kPicture = {
    "................", "....o......o....", ".kkkokkkkkkokkk.", ".krrrrrrrrrrrrk.", ".krrrrrrrrrrrrk.",
    ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kwgwgwgwgwgwgk.", ".kwwwwwwwwwwwwk.", ".kwgwgwbbbwgwgk.",
    ".kwwwwwbbbwwwwk.", ".kwgwgwbbbwgwgk.", ".kwwwwwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................",
};

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb ColourOf(char key) {
    switch (key) {
    case 'k': return {0x40, 0x40, 0x40};
    case 'o': return {0x00, 0x00, 0x00};
    case 'r': return {0xC0, 0x00, 0x00};
    case 'w': return {0xFF, 0xFF, 0xFF};
    case 'g': return {0x80, 0x80, 0x80};
    case 'b': return {0x00, 0x00, 0xC0};
    default: return {0xC0, 0xC0, 0xC0};  // the toolbox's own grey
    }
}

constexpr uint32_t kRowBytes = (kToolboxBitmapWidth * 3 + 3) / 4 * 4;
constexpr uint32_t kPixelBytes = kRowBytes * kToolboxBitmapHeight;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kFileHeaderBytes = 14;

// ---- Version block nodes: each a length, a value length, a type, a key and its children.

enum class NodeType : uint16_t { Binary = 0, Text = 1 };

struct Node {
    std::size_t start;
};

Node OpenNode(Bytes& out, std::string_view key, uint16_t valueLength, NodeType type) {
    PadTo4(out);
    const Node node{out.size()};
    PutU16(out, 0);
    PutU16(out, valueLength);
    PutU16(out, static_cast<uint16_t>(type));
    PutUtf16z(out, key);
    PadTo4(out);
    return node;
}

// A node's length covers its children and the padding between them, not the padding after the last.
void CloseNode(Bytes& out, Node node) { PatchU16(out, node.start, static_cast<uint32_t>(out.size() - node.start)); }

void PutFixedFileInfo(Bytes& out, const VersionInfo& info) {
    const auto high = [](const std::array<uint16_t, 4>& v) { return (uint32_t{v[0]} << 16) | v[1]; };
    const auto low = [](const std::array<uint16_t, 4>& v) { return (uint32_t{v[2]} << 16) | v[3]; };
    PutU32(out, 0xFEEF04BD);  // signature
    PutU32(out, 0x00010000);  // structure version 1.0
    PutU32(out, high(info.fileVersion));
    PutU32(out, low(info.fileVersion));
    PutU32(out, high(info.productVersion));
    PutU32(out, low(info.productVersion));
    PutU32(out, info.fileFlagsMask);
    PutU32(out, info.fileFlags);
    PutU32(out, info.fileOs);
    PutU32(out, info.fileType);
    PutU32(out, info.fileSubtype);
    PutU32(out, 0);  // no file date
    PutU32(out, 0);
}
constexpr uint16_t kFixedFileInfoBytes = 52;

void PutString(Bytes& out, const VersionString& string) {
    // The value length of a text counts its UTF-16 units with the terminator.
    const auto units = static_cast<uint16_t>(utf8::Utf16(string.value).size() + 1);
    const Node node = OpenNode(out, string.key, units, NodeType::Text);
    PutUtf16z(out, string.value);
    CloseNode(out, node);
}

// ---- .res entries

using ResourceId = std::variant<uint16_t, std::string_view>;

void PutId(Bytes& out, const ResourceId& id) {
    if (const auto* number = std::get_if<uint16_t>(&id)) {
        PutU16(out, 0xFFFF);
        PutU16(out, *number);
    } else {
        PutUtf16z(out, std::get<std::string_view>(id));
    }
}

// Memory flags do not survive into a 32-bit executable; we write what the mingw-w64 resource
// compiler writes for our script, so that its .res and ours compare byte for byte.
constexpr uint16_t kMoveablePureDiscardable = 0x1030;
constexpr uint16_t kVersionMemoryFlags = 0;

void PutResource(Bytes& out, const ResourceId& type, const ResourceId& name, uint16_t memoryFlags, uint16_t language,
                 std::span<const uint8_t> data) {
    Bytes header;
    PutId(header, type);
    PutId(header, name);
    PadTo4(header);
    PutU32(header, 0);  // data version
    PutU16(header, memoryFlags);
    PutU16(header, language);
    PutU32(header, 0);  // version
    PutU32(header, 0);  // characteristics
    PutU32(out, static_cast<uint32_t>(data.size()));
    PutU32(out, static_cast<uint32_t>(header.size() + 8));
    Append(out, header);
    Append(out, data);
    PadTo4(out);
}

// ---- Script

std::string Hex(uint32_t value, int digits) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += "\"\"";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out + "\"";
}

std::string Words(std::span<const uint8_t> bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        if (i > 0) out += ", ";
        out += Hex(bytes[i] | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0), 4);
    }
    return out;
}

std::string VersionNumbers(const std::array<uint16_t, 4>& v) {
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
}

std::string IdentifierScript(std::string_view type, const Guid& guid) {
    return std::to_string(kIdentifierResource) + " " + std::string(type) + "\nBEGIN\n    " +
           Words(IdentifierResource(guid)) + "\nEND\n\n";
}

std::string VersionScript(const VersionInfo& info) {
    std::string out = std::to_string(kVersionResource) + " VERSIONINFO\n";
    out += "FILEVERSION " + VersionNumbers(info.fileVersion) + "\n";
    out += "PRODUCTVERSION " + VersionNumbers(info.productVersion) + "\n";
    out += "FILEFLAGSMASK " + Hex(info.fileFlagsMask, 2) + "\n";
    out += "FILEFLAGS " + Hex(info.fileFlags, 1) + "\n";
    out += "FILEOS " + Hex(info.fileOs, 1) + "\n";
    out += "FILETYPE " + Hex(info.fileType, 1) + "\n";
    out += "FILESUBTYPE " + Hex(info.fileSubtype, 1) + "\n";
    out += "BEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n";
    out += "        BLOCK " + Quoted(info.stringTable) + "\n        BEGIN\n";
    for (const VersionString& string : info.strings)
        out += "            VALUE " + Quoted(string.key) + ", " + Quoted(string.value) + "\n";
    out += "        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n";
    out += "        VALUE \"Translation\", " + Hex(info.translationLanguage, 4) + ", " +
           Hex(info.translationCodePage, 4) + "\n";
    out += "    END\nEND\n";
    return out;
}

}  // namespace

std::array<uint8_t, 20> IdentifierResource(const Guid& guid) {
    std::array<uint8_t, 20> bytes{16, 0, 0, 0};
    const auto guidBytes = GuidBytes(guid);
    std::copy(guidBytes.begin(), guidBytes.end(), bytes.begin() + 4);
    return bytes;
}

std::vector<uint8_t> ToolboxBitmap() {
    Bytes out;
    PutU32(out, kInfoHeaderBytes);
    PutU32(out, kToolboxBitmapWidth);
    PutU32(out, kToolboxBitmapHeight);  // positive: the rows run from the bottom up
    PutU16(out, 1);                     // planes
    PutU16(out, 24);                    // bits per pixel
    PutU32(out, 0);                     // uncompressed
    PutU32(out, kPixelBytes);
    PutU32(out, 0);  // no preferred resolution
    PutU32(out, 0);
    PutU32(out, 0);  // no palette
    PutU32(out, 0);
    for (int y = kToolboxBitmapHeight - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (const char key : kPicture[static_cast<std::size_t>(y)]) {
            const Rgb colour = ColourOf(key);
            out.insert(out.end(), {colour.b, colour.g, colour.r});
        }
        out.resize(rowStart + kRowBytes, 0);
    }
    return out;
}

std::vector<uint8_t> ToolboxBitmapFile() {
    const Bytes dib = ToolboxBitmap();
    Bytes out{'B', 'M'};
    PutU32(out, static_cast<uint32_t>(kFileHeaderBytes + dib.size()));
    PutU32(out, 0);  // reserved
    PutU32(out, kFileHeaderBytes + kInfoHeaderBytes);
    Append(out, dib);
    return out;
}

std::vector<uint8_t> VersionResource() {
    const VersionInfo& info = VersionBlock();
    Bytes out;
    const Node root = OpenNode(out, "VS_VERSION_INFO", kFixedFileInfoBytes, NodeType::Binary);
    PutFixedFileInfo(out, info);

    const Node stringFileInfo = OpenNode(out, "StringFileInfo", 0, NodeType::Text);
    const Node table = OpenNode(out, info.stringTable, 0, NodeType::Text);
    for (const VersionString& string : info.strings) PutString(out, string);
    CloseNode(out, table);
    CloseNode(out, stringFileInfo);

    const Node varFileInfo = OpenNode(out, "VarFileInfo", 0, NodeType::Text);
    const Node translation = OpenNode(out, "Translation", 4, NodeType::Binary);
    PutU16(out, info.translationLanguage);
    PutU16(out, info.translationCodePage);
    CloseNode(out, translation);
    CloseNode(out, varFileInfo);

    CloseNode(out, root);
    return out;
}

std::vector<uint8_t> ResourceFile(std::span<const uint8_t> typeLibrary) {
    Bytes out;
    // The empty entry that marks a 32-bit .res file.
    PutResource(out, uint16_t{0}, uint16_t{0}, 0, 0, {});
    if (!typeLibrary.empty())
        PutResource(out, kTypeLibraryResourceType, kTypeLibraryResource, kMoveablePureDiscardable, kResourceLanguage,
                    typeLibrary);
    PutResource(out, kInterfaceIdResourceType, kIdentifierResource, kMoveablePureDiscardable, kResourceLanguage,
                IdentifierResource(DispatchInterface().guid));
    PutResource(out, kEventInterfaceIdResourceType, kIdentifierResource, kMoveablePureDiscardable, kResourceLanguage,
                IdentifierResource(EventInterface().guid));
    PutResource(out, kBitmapType, kToolboxBitmapResource, kMoveablePureDiscardable, kResourceLanguage, ToolboxBitmap());
    PutResource(out, kVersionType, kVersionResource, kVersionMemoryFlags, kResourceLanguage, VersionResource());
    return out;
}

std::string ResourceScript(const ScriptFiles& files) {
    std::string out = "// Resources of Tarvikon.ocx, generated by tarvik-gen. UTF-8: compile with -c 65001.\n";
    out += "#pragma code_page(65001)\n\n";
    out += "LANGUAGE " + std::to_string(kResourceLanguage & 0x3FF) + ", " + std::to_string(kResourceLanguage >> 10) +
           "\n\n";
    out += std::to_string(kTypeLibraryResource) + " " + std::string(kTypeLibraryResourceType) + " " +
           Quoted(files.typeLibrary) + "\n\n";
    out += IdentifierScript(kInterfaceIdResourceType, DispatchInterface().guid);
    out += IdentifierScript(kEventInterfaceIdResourceType, EventInterface().guid);
    out += std::to_string(kToolboxBitmapResource) + " BITMAP " + Quoted(files.toolboxBitmap) + "\n\n";
    out += VersionScript(VersionBlock());
    return out;
}

}  // namespace tarvik::server
