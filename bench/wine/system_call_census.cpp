#include "system_call_census.hpp"

#include <array>

namespace tarvik::winbench {

namespace {

enum Counted : int {
    kSetWindowPos,
    kMoveWindow,
    kBeginDeferWindowPos,
    kDeferWindowPos,
    kEndDeferWindowPos,
    kInvalidateRect,
    kRedrawWindow,
    kUpdateWindow,
    kGetDC,
    kReleaseDC,
    kGetTextExtentPoint32W,
    kSendMessageW,
    kCallWindowProcW,
    kGetKeyState,
    kSetFocus,
    kGetFocus,
    kSetWindowTextW,
    kGetWindowTextW,
    kGetWindowTextLengthW,
    kGetWindowRect,
    kGetClientRect,
    kShowWindow,
    kCount
};

struct Tally {
    int64_t calls = 0;
    int64_t ticks = 0;
};

bool counting = false;
std::array<Tally, kCount> tallies{};
int64_t selectionsSent = 0;
int64_t textsSent = 0;
// The time of the counted calls running inside the current one, per level.
std::vector<int64_t> inner;

int64_t Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// Times one call from its construction to its end, less the counted calls inside.
class Timed {
public:
    explicit Timed(int id) : id_(id), active_(counting) {
        if (!active_) return;
        inner.push_back(0);
        start_ = Now();
    }
    ~Timed() {
        if (!active_) return;
        const int64_t spent = Now() - start_;
        const int64_t nested = inner.back();
        inner.pop_back();
        if (!inner.empty()) inner.back() += spent;
        ++tallies[id_].calls;
        tallies[id_].ticks += spent - nested;
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    int id_;
    bool active_;
    int64_t start_ = 0;
};

template <int Id, class R, class... A>
struct Wrapper {
    using Function = R(WINAPI*)(A...);
    static inline Function original = nullptr;
    static R WINAPI Call(A... args) {
        Timed timed(Id);
        return original(args...);
    }
};

using SendMessageWrapper = Wrapper<kSendMessageW, LRESULT, HWND, UINT, WPARAM, LPARAM>;

// SendMessageW also notes the messages that move a caret or replace a text.
LRESULT WINAPI CountedSendMessageW(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (counting && message == EM_SETSEL) ++selectionsSent;
    if (counting && message == WM_SETTEXT) ++textsSent;
    return SendMessageWrapper::Call(window, message, w, l);
}

struct Entry {
    const char* library;
    std::string_view name;
    void* wrapper;
    void** original;
};

template <class W>
Entry Of(const char* library, std::string_view name) {
    return {library, name, reinterpret_cast<void*>(&W::Call), reinterpret_cast<void**>(&W::original)};
}

// In the order of Counted.
const std::array<Entry, kCount>& Entries() {
    static const std::array<Entry, kCount> entries{{
        Of<Wrapper<kSetWindowPos, BOOL, HWND, HWND, int, int, int, int, UINT>>("user32.dll", "SetWindowPos"),
        Of<Wrapper<kMoveWindow, BOOL, HWND, int, int, int, int, BOOL>>("user32.dll", "MoveWindow"),
        Of<Wrapper<kBeginDeferWindowPos, HDWP, int>>("user32.dll", "BeginDeferWindowPos"),
        Of<Wrapper<kDeferWindowPos, HDWP, HDWP, HWND, HWND, int, int, int, int, UINT>>("user32.dll", "DeferWindowPos"),
        Of<Wrapper<kEndDeferWindowPos, BOOL, HDWP>>("user32.dll", "EndDeferWindowPos"),
        Of<Wrapper<kInvalidateRect, BOOL, HWND, const RECT*, BOOL>>("user32.dll", "InvalidateRect"),
        Of<Wrapper<kRedrawWindow, BOOL, HWND, const RECT*, HRGN, UINT>>("user32.dll", "RedrawWindow"),
        Of<Wrapper<kUpdateWindow, BOOL, HWND>>("user32.dll", "UpdateWindow"),
        Of<Wrapper<kGetDC, HDC, HWND>>("user32.dll", "GetDC"),
        Of<Wrapper<kReleaseDC, int, HWND, HDC>>("user32.dll", "ReleaseDC"),
        Of<Wrapper<kGetTextExtentPoint32W, BOOL, HDC, LPCWSTR, int, LPSIZE>>("gdi32.dll", "GetTextExtentPoint32W"),
        {"user32.dll", "SendMessageW", reinterpret_cast<void*>(&CountedSendMessageW),
         reinterpret_cast<void**>(&SendMessageWrapper::original)},
        Of<Wrapper<kCallWindowProcW, LRESULT, WNDPROC, HWND, UINT, WPARAM, LPARAM>>("user32.dll", "CallWindowProcW"),
        Of<Wrapper<kGetKeyState, SHORT, int>>("user32.dll", "GetKeyState"),
        Of<Wrapper<kSetFocus, HWND, HWND>>("user32.dll", "SetFocus"),
        Of<Wrapper<kGetFocus, HWND>>("user32.dll", "GetFocus"),
        Of<Wrapper<kSetWindowTextW, BOOL, HWND, LPCWSTR>>("user32.dll", "SetWindowTextW"),
        Of<Wrapper<kGetWindowTextW, int, HWND, LPWSTR, int>>("user32.dll", "GetWindowTextW"),
        Of<Wrapper<kGetWindowTextLengthW, int, HWND>>("user32.dll", "GetWindowTextLengthW"),
        Of<Wrapper<kGetWindowRect, BOOL, HWND, LPRECT>>("user32.dll", "GetWindowRect"),
        Of<Wrapper<kGetClientRect, BOOL, HWND, LPRECT>>("user32.dll", "GetClientRect"),
        Of<Wrapper<kShowWindow, BOOL, HWND, int>>("user32.dll", "ShowWindow"),
    }};
    return entries;
}

// The import-address slots of `module`, each holding the address of a function it calls.
std::vector<void**> ImportSlots(HMODULE module) {
    std::vector<void**> slots;
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return slots;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
        for (auto* t = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); t->u1.Function != 0; ++t)
            slots.push_back(reinterpret_cast<void**>(&t->u1.Function));
    }
    return slots;
}

void Write(void** slot, void* value) {
    DWORD old = 0;
    VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof(void*), old, &old);
}

std::vector<std::pair<void**, void*>> patched;

}  // namespace

SystemCallCensus::SystemCallCensus(HMODULE server) {
    tallies = {};
    selectionsSent = textsSent = 0;
    const std::vector<void**> slots = ImportSlots(server);
    for (const Entry& e : Entries()) {
        void* target = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(e.library), e.name.data()));
        if (target == nullptr) continue;
        *e.original = target;
        for (void** slot : slots) {
            if (*slot != target) continue;
            patched.emplace_back(slot, target);
            Write(slot, e.wrapper);
        }
    }
}

SystemCallCensus::~SystemCallCensus() {
    Stop();
    for (const auto& [slot, original] : patched) Write(slot, original);
    patched.clear();
}

void SystemCallCensus::Start() { counting = true; }

void SystemCallCensus::Stop() { counting = false; }

std::vector<SystemCallCount> SystemCallCensus::Counts() const {
    std::vector<SystemCallCount> counts;
    for (int id = 0; id < kCount; ++id)
        counts.push_back({Entries()[static_cast<size_t>(id)].name, tallies[static_cast<size_t>(id)].calls,
                          tallies[static_cast<size_t>(id)].ticks});
    return counts;
}

int64_t SystemCallCensus::SelectionsSent() const { return selectionsSent; }
int64_t SystemCallCensus::TextsSent() const { return textsSent; }

}  // namespace tarvik::winbench
