// tarvik-memory-test: a long day in one process. Cycles of create, activate in
// place, type 20 keys, destroy, in tarvik.exe's container (with both connection
// points connected and the font read and changed) and in Wine's ATL container,
// and in tarvik.exe's container again with the server unloaded after each cycle;
// after a warm-up the thread's windows and the process's GDI objects must balance
// exactly, and the process's heaps must level off.
//   tarvik-memory-test [--cycles N]   N cycles a round, two rounds a loop (150)
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "container_objects.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"
#include "form_window.hpp"
#include "keystrokes.hpp"
#include "window_view.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;

// ---- What one moment of the process holds

// Wine's GetGuiResources answers 0; there a GDI handle's index alone names it, so
// the live ones are counted by asking each index for its object's type.
long GdiObjects() {
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); counted != 0) return counted;
    long count = 0;
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
    }
    return count;
}

struct HeapUse {
    long long bytes = 0;
    long blocks = 0;
};

// Every heap of the process: the C runtime's, COM's and the system's allocations alike.
HeapUse HeapsInUse() {
    HeapUse use;
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                use.bytes += entry.cbData;
                ++use.blocks;
            }
        }
        HeapUnlock(heaps[i]);
    }
    return use;
}

struct Census {
    long windows = 0;
    long gdiObjects = 0;
    HeapUse heap;
};

Census Take() {
    host::win32::PumpUntilIdle();
    return Census{ThreadWindows(), GdiObjects(), HeapsInUse()};
}

// ---- One cycle's typing: 20 keys into the day box, leaving a valid day (15)

// As the keyboard gives them to the focused window, through the queue.
void Key(HWND, WORD vk, wchar_t ch) { host::win32::KeyStroke(vk, 0, ch); }

void TypeTwentyKeys(HWND dayBox) {
    if (dayBox == nullptr) return;
    SetFocus(dayBox);
    SendMessageW(dayBox, EM_SETSEL, 0, -1);
    for (int i = 0; i < 5; ++i) {
        Key(dayBox, '1', L'1');
        Key(dayBox, i < 4 ? '2' : '5', i < 4 ? L'2' : L'5');
        Key(dayBox, VK_BACK, L'\b');
        if (i < 4) Key(dayBox, VK_BACK, L'\b');
        else Key(dayBox, '5', L'5');
    }
    wchar_t typed[8] = {};
    GetWindowTextW(dayBox, typed, 8);
    EXPECT_EQ(com::Narrowed(std::wstring_view(typed)), std::string("15"));
}

HWND DayBox(HWND surface) { return host::win32::FindWindows(surface).boxes[0]; }

HWND SurfaceOf(const ComPtr<IUnknown>& control) {
    HWND surface = nullptr;
    if (auto inPlace = control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->GetWindow(&surface);
    return surface;
}

// A property browser's look at the font: the standard font object the control
// links, with its change notices, and makes bold.
void ReadFont(const ComPtr<IUnknown>& control) {
    auto dispatch = control.As<IDispatch>(IID_IDispatch);
    if (!dispatch) return;
    Dispatcher host(*dispatch.Get());
    Outcome font = host.Get(host.Id(L"Font"));
    EXPECT_EQ(V_VT(&font.value), VT_DISPATCH);
    if (V_VT(&font.value) != VT_DISPATCH || V_DISPATCH(&font.value) == nullptr) return;
    ComPtr<IFont> standard;
    V_DISPATCH(&font.value)->QueryInterface(IID_IFont, reinterpret_cast<void**>(standard.Out()));
    if (standard) standard->put_Bold(TRUE);
}

// ---- The two containers

// tarvik.exe's container objects: a site with its ambient properties and extender,
// sinks of events and property notices, the control loaded new and closed.
class OwnContainer {
public:
    OwnContainer() : frame_(ComPtr<IOleInPlaceFrame>::Adopt(new host::win32::FormFrame(form_.Window()))) {}

    void Cycle() {
        ComPtr<IUnknown> control = NewControl();
        if (!control) return;
        const RECT place{8, 8, 139, 65};
        host::win32::SiteEvents notices{[] { return true; }, [](const std::string&) {}, [] {}};
        auto site = ComPtr<host::win32::ControlSite>::Adopt(
            new host::win32::ControlSite("Fecha1", form_.Window(), frame_, place, notices));
        site->Seat(control);
        auto object = control.As<IOleObject>(IID_IOleObject);
        object->SetClientSite(static_cast<IOleClientSite*>(site.Get()));

        // Both connection points connected, as tarvik.exe connects them.
        auto points = control.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ComPtr<IConnectionPoint> notice, events;
        DWORD noticeCookie = 0, eventCookie = 0;
        points->FindConnectionPoint(IID_IPropertyNotifySink, notice.Out());
        if (notice) notice->Advise(static_cast<IPropertyNotifySink*>(site.Get()), &noticeCookie);
        const IID eventInterface = win32::ToGuid(server::EventInterface().guid);
        points->FindConnectionPoint(eventInterface, events.Out());
        auto sink = host::win32::NewEventSink(eventInterface, [](DISPID, std::span<int16_t>) {});
        if (events) events->Advise(sink.Get(), &eventCookie);

        control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->InitNew();
        RECT activated = place;
        object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site.Get()), 0, form_.Window(),
                       &activated);
        TypeTwentyKeys(DayBox(SurfaceOf(control)));
        SetFocus(form_.Neutral());
        ReadFont(control);

        if (notice) notice->Unadvise(noticeCookie);
        if (events) events->Unadvise(eventCookie);
        notice.Reset();
        events.Reset();
        points.Reset();
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        object.Reset();
        site->Unseat();
        site.Reset();
        control.Reset();
        host::win32::PumpUntilIdle();
    }

private:
    host::win32::FormWindow form_;
    ComPtr<IOleInPlaceFrame> frame_;
};

using AxWinInit = BOOL(WINAPI*)();
using AxGetControl = HRESULT(WINAPI*)(HWND, IUnknown**);

// Wine's ATL container: its window made with the control's name, and destroyed.
class AtlContainer {
public:
    AtlContainer() {
        HMODULE atl = LoadLibraryW(L"atl.dll");
        auto init =
            atl ? reinterpret_cast<AxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit"))) : nullptr;
        getControl_ =
            atl ? reinterpret_cast<AxGetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")))
                : nullptr;
        EXPECT_TRUE(init != nullptr && getControl_ != nullptr && init());
        top_ = NewFrameWindow(L"TarvikMemoryAtlFrame", L"Tarvik all day", 10, 10, 400, 200);
    }
    ~AtlContainer() { DestroyWindow(top_); }
    AtlContainer(const AtlContainer&) = delete;
    AtlContainer& operator=(const AtlContainer&) = delete;

    void Cycle() {
        if (getControl_ == nullptr) return;
        HWND host = CreateWindowExW(0, L"AtlAxWin", L"Tarvikon.Tarvik", WS_CHILD | WS_VISIBLE, 10, 10, 200, 60, top_,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        {
            ComPtr<IUnknown> control;
            if (host) getControl_(host, control.Out());
            if (auto object = control.As<IOleObject>(IID_IOleObject)) {
                RECT place{0, 0, 200, 60};
                ComPtr<IOleClientSite> site;
                object->GetClientSite(site.Out());
                object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site.Get(), 0, host, &place);
            }
            if (control) TypeTwentyKeys(DayBox(SurfaceOf(control)));
        }
        SetFocus(top_);
        DestroyWindow(host);
        host::win32::PumpUntilIdle();
    }

private:
    AxGetControl getControl_ = nullptr;
    HWND top_ = nullptr;
};

// How far the heaps may grow in a cycle once warm.
struct HeapBound {
    double bytes;
    double blocks;
};

// Nothing of a control outlives it while the module stays loaded.
constexpr HeapBound kLoaded{16, 1};
// Each unload leaves the tool chain's thread-local emulation behind (libgcc's
// emutls with winpthreads: 0.8 KB in 16 blocks for a DLL holding a single
// __thread variable, under Wine 8), which the server cannot free. The bound is
// far below the 19 KB and three GDI objects a load once left.
constexpr HeapBound kUnloaded{2048, 32};

// A warm-up, then two rounds: the second round must hold what the first did,
// windows and GDI objects exactly, the heaps within `bound` a cycle. With
// `unload`, the container has the system free unused libraries after each
// cycle, so the server is loaded afresh for the next.
void LongDay(const char* container, int cycles, bool unload, HeapBound bound, const std::function<void()>& cycle) {
    std::fprintf(stderr, "%d cycles in %s%s\n", 2 * cycles, container,
                 unload ? ", the server unloaded after each" : "");
    const auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            cycle();
            if (unload) CoFreeUnusedLibrariesEx(0, 0);
        }
        return Take();
    };
    const Census start = run(50);
    const Census middle = run(cycles);
    const Census end = run(cycles);
    if (unload) EXPECT_TRUE(GetModuleHandleW(L"Tarvikon.ocx") == nullptr);
    const auto perCycle = [cycles](long long from, long long to) { return static_cast<double>(to - from) / cycles; };
    std::printf("%s%s: heap %lld bytes in %ld blocks; per cycle %+.2f bytes %+.3f blocks, then %+.2f bytes %+.3f "
                "blocks; windows %ld %ld %ld; GDI objects %ld %ld %ld\n",
                container, unload ? " (unloading)" : "", start.heap.bytes, start.heap.blocks,
                perCycle(start.heap.bytes, middle.heap.bytes), perCycle(start.heap.blocks, middle.heap.blocks),
                perCycle(middle.heap.bytes, end.heap.bytes), perCycle(middle.heap.blocks, end.heap.blocks),
                start.windows, middle.windows, end.windows, start.gdiObjects, middle.gdiObjects, end.gdiObjects);
    EXPECT_EQ(end.windows, start.windows);
    EXPECT_EQ(end.gdiObjects, start.gdiObjects);
    EXPECT_TRUE(perCycle(middle.heap.bytes, end.heap.bytes) < bound.bytes);
    EXPECT_TRUE(perCycle(middle.heap.blocks, end.heap.blocks) < bound.blocks);
}

}  // namespace

}  // namespace tarvik::wintest

int main(int argc, char** argv) {
    using namespace tarvik::wintest;
    const int cycles = argc == 3 && std::string(argv[1]) == "--cycles" ? std::atoi(argv[2]) : 150;
    if (FAILED(OleInitialize(nullptr))) return 2;
    WatchMessageBoxes();
    {
        OwnContainer own;
        LongDay("tarvik.exe's container", cycles, false, kLoaded, [&own] { own.Cycle(); });
        LongDay("tarvik.exe's container", cycles * 2 / 3, true, kUnloaded, [&own] { own.Cycle(); });
    }
    {
        AtlContainer atl;
        LongDay("Wine's ATL container", cycles, false, kLoaded, [&atl] { atl.Cycle(); });
    }
    StopWatchingMessageBoxes();
    OleUninitialize();
    return Verdict();
}
