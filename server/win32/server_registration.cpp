#include "server_registration.hpp"

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/hresult_error.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include <tarvik/server/win32/target_system.hpp>
#include "error_barrier.hpp"
#include "server_module.hpp"

// oleaut32 exports the per-user type-library registration; mingw-w64's oleauto.h does not declare it.
extern "C" {
HRESULT WINAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* fullPath, OLECHAR* helpDirectory);
HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID library, WORD majorVersion, WORD minorVersion, LCID lcid,
                                        SYSKIND sysKind);
}

namespace tarvik::win32 {

namespace {

void CheckRegistry(LSTATUS status, std::string_view call) {
    if (status != ERROR_SUCCESS) com::RaiseFailure(HRESULT_FROM_WIN32(status), call);
}

class RegistryKey {
public:
    RegistryKey(HKEY root, const std::wstring& path, REGSAM access = KEY_SET_VALUE) {
        CheckRegistry(
            RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key_, nullptr),
            "RegCreateKeyExW");
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { RegCloseKey(key_); }

    void Set(const server::RegistryValue& value) {
        const std::wstring name = com::Widened(value.name);
        const std::wstring data = com::Widened(value.data);
        CheckRegistry(RegSetValueExW(key_, name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(data.c_str()),
                                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                      "RegSetValueExW");
    }

    HKEY Get() const noexcept { return key_; }

private:
    HKEY key_ = nullptr;
};

bool RunsUnderWow64() {
    BOOL wow = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow) && wow;
}

// A system with 32-bit and 64-bit servers keeps each bitness's classes (its CLSID and
// Interface keys) in a view of its own; the ProgID and the type library's key are
// shared, the library's key holding one entry per bitness. Machine-wide the system's
// redirection does that. In the user's classes a system may not redirect (Wine does
// not), so there each bitness's keys are written where the system keeps them, the
// 32-bit server's under Wow6432Node, through the literal 64-bit view.
struct UserViews {
    std::wstring own;                   // the prefix of this bitness's keys
    std::optional<std::wstring> other;  // the other bitness's, on a system with both
};

UserViews Views() {
    if constexpr (sizeof(void*) == 8) return {L"", L"Wow6432Node\\"};
    if (RunsUnderWow64()) return {L"Wow6432Node\\", L""};
    return {L"", std::nullopt};
}

bool PerBitness(std::string_view path) { return path.starts_with("CLSID\\") || path.starts_with("Interface\\"); }

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// The user's classes may have held no CLSID, Interface or TypeLib key before; an empty one
// left behind would be a trace of the registration, and an empty one says nothing anyway.
void RemoveIfEmpty(HKEY root, const std::wstring& path, REGSAM view = 0) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
    DWORD subkeys = 1;
    DWORD values = 1;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    if (subkeys == 0 && values == 0) RegDeleteKeyExW(root, path.c_str(), view, 0);
}

// Where the class keys of a scope go. The user's classes are the per-user half of
// HKEY_CLASSES_ROOT: what is written there is seen by that user's processes only.
class ClassesRoot {
public:
    explicit ClassesRoot(RegistrationScope scope) : scope_(scope) {
        if (scope == RegistrationScope::User) {
            user_.emplace(HKEY_CURRENT_USER, L"Software\\Classes", KEY_ALL_ACCESS | KEY_WOW64_64KEY);
            views_ = Views();
        }
    }
    HKEY Get() const noexcept { return user_ ? user_->Get() : HKEY_CLASSES_ROOT; }
    RegistrationScope Scope() const noexcept { return scope_; }

    // A key of the description as this scope and bitness keep it: the key under Base(),
    // opened with View().
    std::wstring PathOf(std::string_view path) const {
        if (!user_) return com::Widened(path);
        return L"Software\\Classes\\" + (PerBitness(path) ? views_.own : std::wstring()) + com::Widened(path);
    }
    HKEY Base() const noexcept { return user_ ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT; }
    REGSAM View() const noexcept { return user_ ? KEY_WOW64_64KEY : 0; }

    // The other bitness's server, registered for this user too: the shared keys are also its.
    bool OtherBitnessRegistered() const {
        if (!user_ || !views_.other) return false;
        const std::wstring clsid = com::Widened("CLSID\\" + server::GuidText(server::ControlClass().guid));
        return KeyExists(HKEY_CURRENT_USER, L"Software\\Classes\\" + *views_.other + clsid + L"\\InprocServer32",
                         KEY_WOW64_64KEY);
    }
    // The user's classes of the other bitness, "Software\Classes\..." for a key of the description.
    std::optional<std::wstring> OtherPathOf(std::string_view path) const {
        if (!user_ || !views_.other) return std::nullopt;
        return L"Software\\Classes\\" + *views_.other + com::Widened(path);
    }

private:
    RegistrationScope scope_;
    std::optional<RegistryKey> user_;
    UserViews views_;
};

void DeleteTree(HKEY base, const std::wstring& path, REGSAM view) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(base, path.c_str(), 0, KEY_ALL_ACCESS | view, &key);
    if (status == ERROR_FILE_NOT_FOUND) return;
    CheckRegistry(status, "RegOpenKeyExW");
    status = RegDeleteTreeW(key, nullptr);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) CheckRegistry(status, "RegDeleteTreeW");
    status = RegDeleteKeyExW(base, path.c_str(), view, 0);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) CheckRegistry(status, "RegDeleteKeyExW");
}

// The type library's registration writes its own keys under HKEY_CLASSES_ROOT; for the
// user's scope, HKEY_CLASSES_ROOT stands for the user's classes while it runs, so that a
// system whose per-user type-library registration writes machine-wide keys writes the
// user's instead. The override is the process's: registration runs alone in it.
class ClassesRootOverride {
public:
    explicit ClassesRootOverride(const ClassesRoot& root) : active_(root.Scope() == RegistrationScope::User) {
        if (active_) CheckRegistry(RegOverridePredefKey(HKEY_CLASSES_ROOT, root.Get()), "RegOverridePredefKey");
    }
    ClassesRootOverride(const ClassesRootOverride&) = delete;
    ClassesRootOverride& operator=(const ClassesRootOverride&) = delete;
    ~ClassesRootOverride() {
        if (active_) RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    }

private:
    bool active_;
};

std::vector<server::RegistryKey> Keys() { return server::RegistrationKeys(com::Narrowed(ServerPath())); }

com::ComPtr<ITypeLib> OwnLibrary() {
    com::ComPtr<ITypeLib> library;
    com::Check(LoadTypeLibEx(ServerPath().c_str(), REGKIND_NONE, library.Out()), "LoadTypeLibEx");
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
    const char* system = TargetSysKind() == SYS_WIN64 ? "win64" : "win32";
    return "TypeLib\\" + server::GuidText(library.guid) + "\\" + version + "\\0\\" + system;
}

// The machine's interface keys of our two interfaces, in both registry views. A system
// whose per-user type-library registration registers the interfaces in the other view
// as well does so through a root no override reaches (Wine's 64-bit one does): those
// keys are found by comparing with what was there before, and removed.
class MachineInterfaceKeys {
public:
    MachineInterfaceKeys() {
        for (const REGSAM view : kViews)
            for (const std::wstring& key : Paths()) {
                HKEY opened = nullptr;
                const bool present =
                    RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) == ERROR_SUCCESS;
                if (present) RegCloseKey(opened);
                before_.push_back(present);
            }
    }

    void RemoveAdded() const {
        std::size_t at = 0;
        for (const REGSAM view : kViews)
            for (const std::wstring& key : Paths()) {
                if (before_[at++]) continue;
                HKEY parent = nullptr;
                if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Interface", 0, KEY_ALL_ACCESS | view,
                                  &parent) != ERROR_SUCCESS)
                    continue;
                RegDeleteTreeW(parent, key.substr(key.rfind(L'\\') + 1).c_str());
                RegCloseKey(parent);
            }
    }

private:
    static constexpr REGSAM kViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};

    static std::vector<std::wstring> Paths() {
        std::vector<std::wstring> paths;
        for (const server::TypeDescription* described : {&server::DispatchInterface(), &server::EventInterface()})
            paths.push_back(L"Software\\Classes\\Interface\\" + com::Widened(server::GuidText(described->guid)));
        return paths;
    }

    std::vector<bool> before_;
};

// The user's interface keys of the other bitness. A system whose per-user type-library
// registration writes them where the 32-bit server's own do not go (Wine's, which does
// not redirect the user's classes) writes them into the other bitness's view: those
// it added are removed again, and those that were there are that server's.
class OtherViewInterfaceKeys {
public:
    explicit OtherViewInterfaceKeys(const ClassesRoot& root) {
        for (const server::TypeDescription* described : {&server::DispatchInterface(), &server::EventInterface()})
            if (auto path = root.OtherPathOf("Interface\\" + server::GuidText(described->guid)))
                keys_.emplace_back(*path, KeyExists(HKEY_CURRENT_USER, *path, KEY_WOW64_64KEY));
    }
    void RemoveAdded() const {
        for (const auto& [path, present] : keys_)
            if (!present) DeleteTree(HKEY_CURRENT_USER, path, KEY_WOW64_64KEY);
    }

private:
    std::vector<std::pair<std::wstring, bool>> keys_;
};

void RegisterLibrary(const ClassesRoot& root) {
    std::wstring path = ServerPath();
    if (root.Scope() == RegistrationScope::User) {
        const MachineInterfaceKeys machine;
        const OtherViewInterfaceKeys other(root);
        {
            const ClassesRootOverride override(root);
            com::Check(RegisterTypeLibForUser(OwnLibrary().Get(), path.data(), nullptr), "RegisterTypeLibForUser");
        }
        machine.RemoveAdded();
        other.RemoveAdded();
        return;
    }
    com::Check(RegisterTypeLib(OwnLibrary().Get(), path.data(), nullptr), "RegisterTypeLib");
}

// The library's entries of this bitness only, in every locale it registers: the
// library's key and its interfaces stay for the other bitness's server.
void RemoveOwnLibraryEntries(const ClassesRoot& root) {
    const server::Library& library = server::TypeLibrary();
    const char* system = TargetSysKind() == SYS_WIN64 ? "win64" : "win32";
    for (const LCID locale : {kNeutralLocale, static_cast<LCID>(library.lcid)}) {
        char key[128];
        std::snprintf(key, sizeof key, "TypeLib\\%s\\%x.%x\\%lx", server::GuidText(library.guid).c_str(),
                      library.majorVersion, library.minorVersion, static_cast<unsigned long>(locale));
        DeleteTree(root.Base(), root.PathOf(std::string(key) + "\\" + system), root.View());
        RemoveIfEmpty(root.Base(), root.PathOf(key), root.View());
    }
}

void UnregisterLibrary(const ClassesRoot& root) {
    if (root.OtherBitnessRegistered()) {
        RemoveOwnLibraryEntries(root);
        return;
    }
    const server::Library& library = server::TypeLibrary();
    const GUID guid = ToGuid(library.guid);
    const OtherViewInterfaceKeys other(root);
    {
        const ClassesRootOverride override(root);
        // The neutral locale first: the system removes the library's version key with its last locale.
        for (const LCID locale : {kNeutralLocale, static_cast<LCID>(library.lcid)}) {
            if (root.Scope() == RegistrationScope::User)
                UnRegisterTypeLibForUser(guid, library.majorVersion, library.minorVersion, locale, TargetSysKind());
            else UnRegisterTypeLib(guid, library.majorVersion, library.minorVersion, locale, TargetSysKind());
        }
    }
    other.RemoveAdded();
}

void RemoveEmptyParents(const ClassesRoot& root) {
    if (root.Scope() != RegistrationScope::User) return;
    for (const wchar_t* parent : {L"CLSID", L"Interface", L"TypeLib"}) {
        RemoveIfEmpty(root.Base(), std::wstring(L"Software\\Classes\\") + parent, root.View());
        RemoveIfEmpty(root.Base(), std::wstring(L"Software\\Classes\\Wow6432Node\\") + parent, root.View());
    }
    RemoveIfEmpty(root.Base(), L"Software\\Classes\\Wow6432Node", root.View());
}

// The type library first: its registration writes interface keys of its own choosing,
// which ours then settle.
void WriteAll(const ClassesRoot& root) {
    RegisterLibrary(root);
    RegistryKey(root.Base(), root.PathOf(NeutralLocaleKey()), KEY_SET_VALUE | root.View())
        .Set({"", com::Narrowed(ServerPath())});
    for (const server::RegistryKey& key : Keys()) {
        RegistryKey written(root.Base(), root.PathOf(key.path), KEY_SET_VALUE | root.View());
        for (const server::RegistryValue& value : key.values) written.Set(value);
    }
}

// Deepest first; each key goes with whatever the system's type-library registration added
// under it. The shared keys stay while the other bitness's server is registered.
void RemoveAll(const ClassesRoot& root) {
    const bool shared = root.OtherBitnessRegistered();
    UnregisterLibrary(root);
    std::vector<server::RegistryKey> keys = Keys();
    std::reverse(keys.begin(), keys.end());
    for (const server::RegistryKey& key : keys)
        if (PerBitness(key.path) || !shared) DeleteTree(root.Base(), root.PathOf(key.path), root.View());
    RemoveEmptyParents(root);
}

}  // namespace

HRESULT RegisterServer(RegistrationScope scope) noexcept {
    const HRESULT hr = Guarded([scope] {
        WriteAll(ClassesRoot(scope));
        return S_OK;
    });
    if (FAILED(hr)) UnregisterServer(scope);
    return hr;
}

HRESULT UnregisterServer(RegistrationScope scope) noexcept {
    return Guarded([scope] {
        RemoveAll(ClassesRoot(scope));
        // The user's classes key itself, when the registration made it; a system that keeps
        // the user's classes in a hive of their own refuses this, and the key stays.
        if (scope == RegistrationScope::User) RemoveIfEmpty(HKEY_CURRENT_USER, L"Software\\Classes", KEY_WOW64_64KEY);
        return S_OK;
    });
}

}  // namespace tarvik::win32
