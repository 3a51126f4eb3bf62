#include <tarvik/server/registration.hpp>

#include <tarvik/server/guids.hpp>
#include <tarvik/server/resources.hpp>
#include <tarvik/server/type_library.hpp>

namespace tarvik::server {

namespace {

std::string LibraryVersion() {
    const Library& library = TypeLibrary();
    return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

void AddInterfaceKeys(std::vector<RegistryKey>& keys, const TypeDescription& described) {
    const std::string key = "Interface\\" + GuidText(described.guid);
    keys.push_back({key, {{"", std::string(described.name)}}});
    // Both interfaces cross apartments through the automation marshaler, driven by the type library.
    // The 16-bit key is written too, with the same class: the system's type-library registration
    // writes one of its own choosing there, and a client that reads it must find the same proxy.
    keys.push_back({key + "\\ProxyStubClsid", {{"", GuidText(kAutomationMarshalerGuid)}}});
    keys.push_back({key + "\\ProxyStubClsid32", {{"", GuidText(kAutomationMarshalerGuid)}}});
    keys.push_back({key + "\\TypeLib", {{"", GuidText(TypeLibrary().guid)}, {"Version", LibraryVersion()}}});
}

std::string Replaced(std::string text, std::string_view token, std::string_view by) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
    return text;
}

std::string RegQuoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string ProgId() { return std::string(TypeLibrary().name) + "." + std::string(ControlClass().name); }

std::vector<RegistryKey> RegistrationKeys() {
    const std::string server(kServerPathToken);
    const std::string clsid = "CLSID\\" + GuidText(ControlClass().guid);
    const std::string miscStatus = std::to_string(kClassMiscStatus);
    std::vector<RegistryKey> keys;
    keys.push_back({clsid, {{"", std::string(ControlClass().name)}}});
    keys.push_back({clsid + "\\InprocServer32", {{"", server}, {"ThreadingModel", std::string(kThreadingModel)}}});
    keys.push_back({clsid + "\\ProgID", {{"", ProgId()}}});
    keys.push_back({clsid + "\\Control", {}});
    keys.push_back({clsid + "\\ToolboxBitmap32", {{"", server + ", " + std::to_string(kToolboxBitmapResource)}}});
    // The default value answers any aspect; the subkey 1 answers the content aspect that hosts ask for.
    keys.push_back({clsid + "\\MiscStatus", {{"", miscStatus}}});
    keys.push_back({clsid + "\\MiscStatus\\1", {{"", miscStatus}}});
    keys.push_back({clsid + "\\TypeLib", {{"", GuidText(TypeLibrary().guid)}}});
    keys.push_back({clsid + "\\Version", {{"", LibraryVersion()}}});
    keys.push_back({ProgId(), {{"", std::string(ControlClass().name)}}});
    keys.push_back({ProgId() + "\\CLSID", {{"", GuidText(ControlClass().guid)}}});
    AddInterfaceKeys(keys, DispatchInterface());
    AddInterfaceKeys(keys, EventInterface());
    return keys;
}

std::vector<RegistryKey> RegistrationKeys(std::string_view serverPath) {
    std::vector<RegistryKey> keys = RegistrationKeys();
    for (RegistryKey& key : keys)
        for (RegistryValue& value : key.values) value.data = Replaced(value.data, kServerPathToken, serverPath);
    return keys;
}

std::string RegistryScript(std::span<const RegistryKey> keys) {
    std::string out = "REGEDIT4\n";
    for (const RegistryKey& key : keys) {
        out += "\n[HKEY_CLASSES_ROOT\\" + key.path + "]\n";
        for (const RegistryValue& value : key.values)
            out += (value.name.empty() ? std::string("@") : RegQuoted(value.name)) + "=" + RegQuoted(value.data) + "\n";
    }
    return out;
}

}  // namespace tarvik::server
