// The framework's window classes, registered once per module load. A class a
// previous load of the module left behind points into code that is gone, so it
// is replaced.
#include <mutex>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/win32/user_locale.hpp>
#include "font_handles.hpp"
#include "modal_focus.hpp"
#include "window_classes.hpp"

namespace tarvik::win32 {
namespace detail {
namespace {

constexpr const wchar_t* kSurface = L"TarvikSurface";
constexpr const wchar_t* kFrame = L"TarvikFrame";
constexpr const wchar_t* kParking = L"TarvikParking";
constexpr const wchar_t* kForm = L"TarvikForm";
// The boxes are the system's EDIT under its own name, as a class of this module.
constexpr const wchar_t* kBox = L"EDIT";

// Each windowed control's parking window is top-level, so it is where the regional
// settings' broadcast reaches the control.
LRESULT CALLBACK ParkingProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (IsLocaleChange(message, l)) ReadUserDateOrder();
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

bool IsSurfaceWindow(HWND window) noexcept {
    wchar_t name[32] = {};
    return GetClassNameW(window, name, 32) > 0 && lstrcmpW(name, kSurface) == 0;
}

bool IsFrameWindow(HWND window) noexcept {
    wchar_t name[32] = {};
    return GetClassNameW(window, name, 32) > 0 && lstrcmpW(name, kFrame) == 0;
}

namespace {

void Register(const wchar_t* name, WNDPROC proc, HBRUSH background, UINT style = 0) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(FrameworkModule(), name, &existing)) {
        if (existing.lpfnWndProc == proc) return;
        UnregisterClassW(name, FrameworkModule());
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | style;
    wc.lpfnWndProc = proc;
    wc.hInstance = FrameworkModule();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) Raise(kInvalidProcedureCall);
}

// The system's EDIT with a device context of its own: a cached one that the EDIT
// painted with is discarded each time its box moves (and made again for the
// next paint), while an own one is only marked for update. The class keeps the
// system's name, so that whatever looks for the boxes by class finds them.
void RegisterBox() {
    WNDCLASSEXW edit{};
    edit.cbSize = sizeof edit;
    // Found with its own context, the class is this module's (and its procedure the
    // system's, which outlives any load of the module); otherwise it is the system's.
    if (!GetClassInfoExW(FrameworkModule(), kBox, &edit)) Raise(kInvalidProcedureCall);
    if (edit.style & CS_OWNDC) return;
    edit.style = (edit.style & ~(CS_PARENTDC | CS_CLASSDC | CS_GLOBALCLASS)) | CS_OWNDC;
    edit.hInstance = FrameworkModule();
    edit.lpszClassName = kBox;
    if (!RegisterClassExW(&edit) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) Raise(kInvalidProcedureCall);
}

void RegisterAll() {
    static std::once_flag once;
    std::call_once(once, [] {
        Register(kSurface, SurfaceProc, nullptr);
        // The frame paints the labels after every width change, as its boxes move: a
        // device context of its own is not discarded with each move, as one from the
        // system's cache is (and made again for the next paint).
        Register(kFrame, FrameProc, nullptr, CS_OWNDC);
        Register(kParking, ParkingProc, nullptr);
        Register(kForm, FormProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        RegisterBox();
    });
}

void Anchor() {}

}  // namespace

HINSTANCE FrameworkModule() noexcept {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Anchor), &module);
    return module;
}

const wchar_t* SurfaceClass() {
    RegisterAll();
    return kSurface;
}
const wchar_t* FrameClass() {
    RegisterAll();
    return kFrame;
}
const wchar_t* ParkingClass() {
    RegisterAll();
    return kParking;
}
const wchar_t* BoxClass() {
    RegisterAll();
    return kBox;
}
const wchar_t* FormClass() {
    RegisterAll();
    return kForm;
}

HWND CreateParking() {
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, ParkingClass(), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  FrameworkModule(), nullptr);
    if (!window) Raise(kInvalidProcedureCall);
    return window;
}

}  // namespace detail

void ReleaseGdiObjects() noexcept { detail::ReleaseFontHandles(); }

void UnregisterWindowClasses() noexcept {
    for (const wchar_t* name : {detail::kSurface, detail::kFrame, detail::kParking, detail::kForm, detail::kBox})
        UnregisterClassW(name, detail::FrameworkModule());
}

}  // namespace tarvik::win32
