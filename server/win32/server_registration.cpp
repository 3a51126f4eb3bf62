#include "server/win32/server_registration.hpp"

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "server/registration.hpp"
#include "server/type_library.hpp"
#include "server/win32/com_ptr.hpp"
#include "server/win32/error_barrier.hpp"
#include "server/win32/guid_conversion.hpp"
#include "server/win32/hresult_error.hpp"
#include "server/win32/server_module.hpp"
#include "server/win32/wide_text.hpp"

namespace tarvik::win32 {

namespace {

void CheckRegistry(LSTATUS status, std::string_view call) {
    if (status != ERROR_SUCCESS) RaiseFailure(HRESULT_FROM_WIN32(status), call);
}

class RegistryKey {
public:
    explicit RegistryKey(const std::string& path) {
        CheckRegistry(RegCreateKeyExW(HKEY_CLASSES_ROOT, Widened(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_SET_VALUE, nullptr, &key_, nullptr),
                      "RegCreateKeyExW");
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { RegCloseKey(key_); }

    void Set(const server::RegistryValue& value) {
        const std::wstring name = Widened(value.name);
        const std::wstring data = Widened(value.data);
        CheckRegistry(RegSetValueExW(key_, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(data.c_str()),
                                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                      "RegSetValueExW");
    }

private:
    HKEY key_ = nullptr;
};

std::vector<server::RegistryKey> Keys() { return server::RegistrationKeys(Narrowed(ServerPath())); }

ComPtr<ITypeLib> OwnLibrary() {
    ComPtr<ITypeLib> library;
    Check(LoadTypeLibEx(ServerPath().c_str(), REGKIND_NONE, library.Out()), "LoadTypeLibEx");
    return library;
}

// The locale-neutral registration. The system registers the library under its own
// locale only, and a lookup for another locale falls back to the neutral one, never
// to 1033: without it a host on a Spanish or German system, and the automation
// marshaler, which always asks for the neutral locale, would not find the library.
constexpr LCID kNeutralLocale = 0;

std::string NeutralLocaleKey() {
    const server::Library& library = server::TypeLibrary();
    char version[16];
    std::snprintf(version, sizeof version, "%x.%x", library.majorVersion, library.minorVersion);
    return "TypeLib\\" + server::GuidText(library.guid) + "\\" + version + "\\0\\win32";
}

// The type library first: its registration writes interface keys of its own choosing,
// which ours then settle.
void WriteAll() {
    std::wstring path = ServerPath();
    Check(RegisterTypeLib(OwnLibrary().Get(), path.data(), nullptr), "RegisterTypeLib");
    RegistryKey(NeutralLocaleKey()).Set({"", Narrowed(path)});
    for (const server::RegistryKey& key : Keys()) {
        RegistryKey written(key.path);
        for (const server::RegistryValue& value : key.values) written.Set(value);
    }
}

// Deepest first; each key goes with whatever the system's type-library registration added under it.
void RemoveAll() {
    const server::Library& library = server::TypeLibrary();
    // The neutral locale first: the system removes the library's version key with its last locale.
    for (const LCID locale : {kNeutralLocale, static_cast<LCID>(library.lcid)})
        UnRegisterTypeLib(ToGuid(library.guid), library.majorVersion, library.minorVersion, locale, SYS_WIN32);
    std::vector<server::RegistryKey> keys = Keys();
    std::reverse(keys.begin(), keys.end());
    for (const server::RegistryKey& key : keys) {
        const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, Widened(key.path).c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) CheckRegistry(status, "RegDeleteTreeW");
    }
}

}  // namespace

HRESULT RegisterServer() noexcept {
    const HRESULT hr = Guarded([] {
        WriteAll();
        return S_OK;
    });
    if (FAILED(hr)) UnregisterServer();
    return hr;
}

HRESULT UnregisterServer() noexcept {
    return Guarded([] {
        RemoveAll();
        return S_OK;
    });
}

}  // namespace tarvik::win32
