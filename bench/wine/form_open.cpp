#include "form_open.hpp"

#include <stdexcept>
#include <string>

#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "container_objects.hpp"
#include "form_window.hpp"
#include "performance_clock.hpp"
#include "window_view.hpp"

namespace tarvik::winbench {

namespace {

using com::ComPtr;
using host::win32::ControlSite;

constexpr wchar_t kFormClass[] = L"TarvikBenchForm";
constexpr wchar_t kSurfaceClass[] = L"TarvikBenchSurface";
constexpr wchar_t kFrameClass[] = L"TarvikBenchFrame";
constexpr int kColumns = 5;

void RegisterClasses() {
    for (const wchar_t* name : {kFormClass, kSurfaceClass, kFrameClass}) {
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        c.lpszClassName = name;
        RegisterClassW(&c);
    }
}

HWND NewForm() {
    return CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"tarvik form", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                           790, 590, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void Show(HWND form) {
    ShowWindow(form, SW_SHOW);
    UpdateWindow(form);
    host::win32::PumpUntilIdle();
}

// The i-th place of a grid of cells of `size`.
RECT PlaceOf(int i, SIZE size) {
    const int left = 4 + (i % kColumns) * (size.cx + 4), top = 4 + (i / kColumns) * (size.cy + 4);
    return RECT{left, top, left + size.cx, top + size.cy};
}

// A window's place in its parent's client area, its styles and its class.
struct WindowCopy {
    RECT place{};
    DWORD style = 0, exStyle = 0;
    std::wstring text;
};

WindowCopy CopyOf(HWND window) {
    WindowCopy copy;
    GetWindowRect(window, &copy.place);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&copy.place), 2);
    copy.style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) | WS_VISIBLE;
    copy.exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    wchar_t text[32] = {};
    GetWindowTextW(window, text, 32);
    copy.text = text;
    return copy;
}

HWND Make(const wchar_t* className, const WindowCopy& c, RECT place, HWND parent) {
    return CreateWindowExW(c.exStyle, className, c.text.c_str(), c.style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

struct Sample {
    WindowCopy surface, frame, boxes[3];
    HFONT font = nullptr;
};

Sample SampleOf(HWND surface) {
    const host::win32::ControlWindows windows = host::win32::FindWindows(surface);
    Sample sample{CopyOf(windows.surface), CopyOf(windows.frame), {}, nullptr};
    for (int b = 0; b < 3; ++b) sample.boxes[b] = CopyOf(windows.boxes[b]);
    sample.font = reinterpret_cast<HFONT>(SendMessageW(windows.boxes[0], WM_GETFONT, 0, 0));
    return sample;
}

double OpenBare(const Sample& sample, int count) {
    const int64_t start = Now();
    HWND form = NewForm();
    const SIZE size{sample.surface.place.right - sample.surface.place.left,
                    sample.surface.place.bottom - sample.surface.place.top};
    for (int i = 0; i < count; ++i) {
        HWND surface = Make(kSurfaceClass, sample.surface, PlaceOf(i, size), form);
        HWND frame = Make(kFrameClass, sample.frame, sample.frame.place, surface);
        for (const WindowCopy& box : sample.boxes) {
            HWND edit = Make(L"EDIT", box, box.place, frame);
            SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(sample.font), FALSE);
        }
    }
    Show(form);
    const int64_t end = Now();
    DestroyWindow(form);
    host::win32::PumpUntilIdle();
    return Microseconds(end - start);
}

struct Placed {
    ComPtr<IUnknown> control;
    ComPtr<ControlSite> site;
};

double OpenControls(IClassFactory& factory, SIZE size, int count) {
    std::vector<Placed> placed(static_cast<size_t>(count));
    const int64_t start = Now();
    HWND form = NewForm();
    auto frame = ComPtr<IOleInPlaceFrame>::Adopt(new host::win32::FormFrame(form));
    const host::win32::SiteEvents notices{[] { return true; }, [](const std::string&) {}, [] {}};
    for (int i = 0; i < count; ++i) {
        Placed& p = placed[static_cast<size_t>(i)];
        if (FAILED(factory.CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(p.control.Out()))))
            throw std::runtime_error("the server could not make a control");
        RECT place = PlaceOf(i, size);
        p.site =
            ComPtr<ControlSite>::Adopt(new ControlSite("Fecha" + std::to_string(i + 1), form, frame, place, notices));
        p.site->Seat(p.control);
        auto object = p.control.As<IOleObject>(IID_IOleObject);
        object->SetClientSite(static_cast<IOleClientSite*>(p.site.Get()));
        p.control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->InitNew();
        object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(p.site.Get()), 0, form, &place);
    }
    Show(form);
    const int64_t end = Now();
    for (Placed& p : placed) {
        auto object = p.control.As<IOleObject>(IID_IOleObject);
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        p.site->Unseat();
    }
    placed.clear();
    DestroyWindow(form);
    host::win32::PumpUntilIdle();
    return Microseconds(end - start);
}

}  // namespace

FormOpenTimes TimeFormOpening(HMODULE server, HWND sample, int count, int forms) {
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto get =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(server, "DllGetClassObject")));
    ComPtr<IClassFactory> factory;
    if (get == nullptr || FAILED(get(win32::ToGuid(server::ControlClass().guid), IID_IClassFactory,
                                     reinterpret_cast<void**>(factory.Out()))))
        throw std::runtime_error("the server file serves no Tarvik control");
    RegisterClasses();
    const Sample copied = SampleOf(sample);
    const SIZE size{copied.surface.place.right - copied.surface.place.left,
                    copied.surface.place.bottom - copied.surface.place.top};
    OpenControls(*factory.Get(), size, count);
    OpenBare(copied, count);
    FormOpenTimes times;
    for (int f = 0; f < forms; ++f) {
        times.controls.push_back(OpenControls(*factory.Get(), size, count));
        times.bare.push_back(OpenBare(copied, count));
    }
    return times;
}

}  // namespace tarvik::winbench
