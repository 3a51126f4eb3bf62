// tarvik-message-order-test: the window messages that a keystroke and a focus move
// bring to the control's windows, in order, checked against tables of what the
// Win32 mirror depends on; and the modifiers a key-up reports when other key
// messages come while its key is held. Each table lists, per message, the window it reaches
// and whether it was sent or posted; an optional entry may be missing, anything
// else missing, out of order or extra fails and prints both lists. The control
// sits in a dialog, whose dialog manager moves the focus on Tab.
#include <windows.h>
#include <ocidl.h>
#include <ole2.h>

#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/in_place_site.hpp>
#include <tarvik/com/named_dispatch.hpp>
#include "check.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

using com::ComPtr;

// The control's windows, as the tables name them.
enum class Window { Surface, Frame, Day, Month, Year, Count };
const char* const kWindowNames[] = {"surface", "frame", "day", "month", "year"};

enum Flags : unsigned {
    kSent = 1,      // reached the window procedure by SendMessage (or a call that sends)
    kPosted = 2,    // taken from the queue and dispatched
    kOptional = 4,  // may be missing
    kWParam = 8,    // its WPARAM is checked
};

struct Expected {
    Window window;
    UINT message;
    unsigned flags;
    WPARAM wParam = 0;
};

struct Seen {
    Window window;
    UINT message;
    bool posted;
    WPARAM wParam;
};

// Messages that say nothing of the order the control depends on: timers (the
// caret's blink), accessibility and pointer queries, the input method's notices.
bool Ignored(UINT message) {
    switch (message) {
    case WM_TIMER:
    case WM_GETOBJECT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY: return true;
    default: return false;
    }
}

HWND windows[static_cast<int>(Window::Count)] = {};
std::vector<Seen> seen;
bool recording = false;
HHOOK sentHook = nullptr, postedHook = nullptr;

void Note(HWND window, UINT message, bool posted, WPARAM w) {
    if (!recording || Ignored(message)) return;
    for (int i = 0; i < static_cast<int>(Window::Count); ++i) {
        if (windows[i] == window) seen.push_back(Seen{static_cast<Window>(i), message, posted, w});
    }
}

LRESULT CALLBACK SentHook(int code, WPARAM w, LPARAM l) {
    if (code == HC_ACTION) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
        Note(m->hwnd, m->message, false, m->wParam);
    }
    return CallNextHookEx(sentHook, code, w, l);
}

LRESULT CALLBACK PostedHook(int code, WPARAM w, LPARAM l) {
    if (code == HC_ACTION && w == PM_REMOVE) {
        const auto* m = reinterpret_cast<const MSG*>(l);
        Note(m->hwnd, m->message, true, m->wParam);
    }
    return CallNextHookEx(postedHook, code, w, l);
}

std::string NameOf(UINT message) {
    struct Named {
        UINT message;
        const char* name;
    };
    static const Named names[] = {
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_GETDLGCODE, "WM_GETDLGCODE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_PAINT, "WM_PAINT"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
        {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {EM_SETSEL, "EM_SETSEL"},
        {EM_GETSEL, "EM_GETSEL"},
        {WM_GETFONT, "WM_GETFONT"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    };
    for (const Named& n : names) {
        if (n.message == message) return n.name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

bool Matches(const Expected& e, const Seen& s) {
    return e.window == s.window && e.message == s.message && ((e.flags & kPosted) != 0) == s.posted &&
           ((e.flags & kWParam) == 0 || e.wParam == s.wParam);
}

void Print(const char* heading, const char* window, const std::string& message, bool posted, bool optional, WPARAM w) {
    std::fprintf(stderr, "    %s %-7s %-22s %-6s %08lX%s\n", heading, window, message.c_str(),
                 posted ? "posted" : "sent", static_cast<unsigned long>(w), optional ? " (optional)" : "");
}

// What was recorded against `expected`, in the way of a message-sequence table.
void ExpectSequence(const char* what, std::span<const Expected> expected) {
    size_t at = 0;
    bool failed = false;
    for (const Expected& e : expected) {
        if (at < seen.size() && Matches(e, seen[at])) {
            ++at;
        } else if ((e.flags & kOptional) == 0) {
            failed = true;
            break;
        }
    }
    if (!failed && at == seen.size()) return;
    std::fprintf(stderr, "%s: the messages differ from the table\n  expected:\n", what);
    for (const Expected& e : expected)
        Print("", kWindowNames[static_cast<int>(e.window)], NameOf(e.message), (e.flags & kPosted) != 0,
              (e.flags & kOptional) != 0, e.wParam);
    std::fprintf(stderr, "  recorded:\n");
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        Print(i == at ? ">" : " ", kWindowNames[static_cast<int>(s.window)], NameOf(s.message), s.posted, false,
              s.wParam);
    }
    ++Failures();
}

constexpr Window kSurface = Window::Surface, kFrame = Window::Frame, kDay = Window::Day, kMonth = Window::Month,
                 kYear = Window::Year;
constexpr unsigned kMaybe = kSent | kOptional;  // the dialog manager's questions, which a container may not ask

// The EDIT's notices to the frame: the box's identifier (1 the day, 2 the month) and the code.
constexpr unsigned kCommand = kSent | kWParam;
constexpr WPARAM Notice(int box, int code) { return MAKEWPARAM(box, code); }

// A digit typed over the day's last one: the EDIT's own notices to the frame, then
// the box's repaint; no window moves. The Change path reads the box's text from the
// EDIT's own procedure, which is no message.
const Expected kDigitTyped[] = {
    {kDay, WM_KEYDOWN, kPosted | kWParam, '6'},
    {kDay, WM_GETDLGCODE, kMaybe},
    {kDay, WM_CHAR, kPosted | kWParam, '6'},
    {kDay, WM_GETDLGCODE, kMaybe},
    {kFrame, WM_COMMAND, kCommand, Notice(1, EN_UPDATE)},
    {kFrame, WM_COMMAND, kCommand, Notice(1, EN_CHANGE)},
    {kDay, WM_PAINT, kPosted},
    {kDay, WM_ERASEBKGND, kSent},
    {kFrame, WM_CTLCOLOREDIT, kSent},
    {kDay, WM_KEYUP, kPosted | kWParam, '6'},
};

// Backspace at the day's end: the day box narrows and the boxes after it move,
// one batch of the three once the Change path is done, before the repaints.
const Expected kWidthChanged[] = {
    {kDay, WM_KEYDOWN, kPosted | kWParam, VK_BACK},
    {kDay, WM_GETDLGCODE, kMaybe},
    {kDay, WM_CHAR, kPosted | kWParam, '\b'},
    {kDay, WM_GETDLGCODE, kMaybe},
    {kFrame, WM_COMMAND, kCommand, Notice(1, EN_UPDATE)},
    {kFrame, WM_COMMAND, kCommand, Notice(1, EN_CHANGE)},
    {kDay, WM_WINDOWPOSCHANGING, kSent},
    {kDay, WM_NCCALCSIZE, kSent},
    {kDay, WM_WINDOWPOSCHANGED, kSent},
    {kDay, WM_SIZE, kSent},
    {kMonth, WM_WINDOWPOSCHANGING, kSent},
    {kMonth, WM_WINDOWPOSCHANGED, kSent},
    {kMonth, WM_MOVE, kSent},
    {kYear, WM_WINDOWPOSCHANGING, kSent},
    {kYear, WM_WINDOWPOSCHANGED, kSent},
    {kYear, WM_MOVE, kSent},
    {kFrame, WM_PAINT, kPosted},  // the separators, drawn by the frame, moved with the boxes
    {kFrame, WM_ERASEBKGND, kSent},
    {kDay, WM_PAINT, kPosted},
    {kDay, WM_NCPAINT, kSent | kOptional},
    {kDay, WM_ERASEBKGND, kSent},
    {kFrame, WM_CTLCOLOREDIT, kSent},
    {kDay, WM_KEYUP, kPosted | kWParam, VK_BACK},
};

// Tab from the day box: the dialog manager selects the month box's text, the day
// box loses the focus before the month box gains it, and the month box repaints.
const Expected kTabbed[] = {
    {kDay, WM_KEYDOWN, kPosted | kWParam, VK_TAB},
    {kDay, WM_GETDLGCODE, kMaybe},
    {kMonth, WM_GETDLGCODE, kMaybe},
    {kMonth, EM_SETSEL, kSent},
    {kDay, WM_KILLFOCUS, kSent},
    {kFrame, WM_COMMAND, kCommand, Notice(1, EN_KILLFOCUS)},
    {kMonth, WM_SETFOCUS, kSent},
    {kFrame, WM_CTLCOLOREDIT, kSent},
    {kFrame, WM_COMMAND, kCommand, Notice(2, EN_SETFOCUS)},
    {kMonth, WM_GETDLGCODE, kMaybe},
    {kSurface, WM_GETDLGCODE, kMaybe},
    {kFrame, WM_GETDLGCODE, kMaybe},
    {kDay, WM_GETDLGCODE, kMaybe},
    {kMonth, WM_GETDLGCODE, kMaybe},
    {kYear, WM_GETDLGCODE, kMaybe},
    {kMonth, WM_PAINT, kPosted},
    {kMonth, WM_ERASEBKGND, kSent},
    {kFrame, WM_CTLCOLOREDIT, kSent},
    {kMonth, WM_KEYUP, kPosted | kWParam, VK_TAB},
};

LPARAM KeyData(WORD virtualKey, bool up) {
    LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) & 0xFF) << 16);
    if (up) data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

// The dialog's own loop: its dialog manager sees each message first.
void PumpDialog(HWND dialog) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A keystroke as a keyboard gives it (the loop translates the key into its
// character), recorded from its first message to an empty queue.
void Record(HWND dialog, WORD key) {
    PumpDialog(dialog);
    seen.clear();
    recording = true;
    PostMessageW(GetFocus(), WM_KEYDOWN, key, KeyData(key, false));
    PumpDialog(dialog);
    PostMessageW(GetFocus(), WM_KEYUP, key, KeyData(key, true));
    PumpDialog(dialog);
    recording = false;
}

// The modifiers a key-up reports are the keyboard's at the key-up, whichever key
// messages came between it and its key-down. Each step sets the keyboard state
// with Shift down or up, then posts a key message to the focused box.
struct KeyStep {
    bool shift;
    UINT message;
    WORD key;
};
struct HeldKeyCase {
    const char* what;
    std::vector<KeyStep> steps;
    short endShift;  // the Shift of End's KeyUp
};

const HeldKeyCase kHeldKeyCases[] = {
    {"Shift pressed while End is held",
     {{false, WM_KEYDOWN, VK_END}, {true, WM_KEYDOWN, VK_SHIFT}, {true, WM_KEYUP, VK_END}, {false, WM_KEYUP, VK_SHIFT}},
     1},
    {"Shift released while End is held",
     {{true, WM_KEYDOWN, VK_SHIFT}, {true, WM_KEYDOWN, VK_END}, {false, WM_KEYUP, VK_SHIFT}, {false, WM_KEYUP, VK_END}},
     0},
    {"Shift held over End's down and up",
     {{true, WM_KEYDOWN, VK_SHIFT}, {true, WM_KEYDOWN, VK_END}, {true, WM_KEYUP, VK_END}, {false, WM_KEYUP, VK_SHIFT}},
     1},
};

// KeyCode and Shift of every KeyUp the control raises.
std::vector<std::pair<short, short>> keyUps;

constexpr DISPID kKeyUpEvent = 4;

ComPtr<IDispatch> KeyUpRecorder(const IID& events) {
    return ComPtr<IDispatch>::Adopt(new com::NamedDispatch(
        {},
        [](DISPID id, WORD, DISPPARAMS& params, VARIANT*) {
            // The arguments come last first: Shift, then KeyCode.
            if (id == kKeyUpEvent && params.cArgs == 2 && V_VT(&params.rgvarg[0]) == (VT_I2 | VT_BYREF) &&
                V_VT(&params.rgvarg[1]) == (VT_I2 | VT_BYREF))
                keyUps.emplace_back(*V_I2REF(&params.rgvarg[1]), *V_I2REF(&params.rgvarg[0]));
            return S_OK;
        },
        events));
}

void SetShift(bool down) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

void CheckHeldKeys(HWND dialog, IUnknown& control) {
    const auto info = ComPtr<IUnknown>::Share(&control).As<IProvideClassInfo2>(IID_IProvideClassInfo2);
    const auto points = ComPtr<IUnknown>::Share(&control).As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    IID events{};
    ComPtr<IConnectionPoint> point;
    EXPECT_TRUE(info && SUCCEEDED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events)) && points &&
                SUCCEEDED(points->FindConnectionPoint(events, point.Out())));
    if (!point) return;
    const ComPtr<IDispatch> recorder = KeyUpRecorder(events);
    DWORD cookie = 0;
    EXPECT_OK(point->Advise(recorder.Get(), &cookie));
    for (const HeldKeyCase& c : kHeldKeyCases) {
        keyUps.clear();
        for (const KeyStep& step : c.steps) {
            SetShift(step.shift);
            PostMessageW(GetFocus(), step.message, step.key, KeyData(step.key, step.message == WM_KEYUP));
            PumpDialog(dialog);
        }
        short endShift = -1;
        for (const auto& [code, shift] : keyUps)
            if (code == VK_END) endShift = shift;
        if (endShift != c.endShift) {
            std::fprintf(stderr, "%s: End's KeyUp reports Shift=%d, want %d\n", c.what, endShift, c.endShift);
            ++Failures();
        }
    }
    SetShift(false);
    EXPECT_OK(point->Unadvise(cookie));
}

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// An empty dialog of the dialog manager's, made from a template in memory.
HWND NewDialog() {
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        WORD menu, windowClass, title;
    };
    Template t{};
    t.dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_CONTROL;
    t.dialog.cx = 200;
    t.dialog.cy = 80;
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &t.dialog, nullptr, DialogProc, 0);
}

void Run() {
    HWND dialog = NewDialog();
    EXPECT_TRUE(dialog != nullptr);
    if (dialog == nullptr) return;
    // Watched from now on: the dialog, of the message boxes' class, is no message box.
    WatchMessageBoxes();
    const RECT place{10, 10, 141, 67};
    auto site = ComPtr<com::InPlaceSite<>>::Adopt(new com::InPlaceSite<>(dialog, place));
    ComPtr<IUnknown> control = PlaceNewControl(static_cast<IOleClientSite*>(site.Get()), dialog, place);
    if (!control) {
        DestroyWindow(dialog);
        return;
    }
    auto object = control.As<IOleObject>(IID_IOleObject);
    {
        auto dispatch = control.As<IDispatch>(IID_IDispatch);
        Dispatcher host(*dispatch.Get());
        VARIANT text = Text(L"15/04/1998");
        EXPECT_OK(host.Put(host.Id(L"Text"), text).hr);
        VariantClear(&text);
    }
    HWND surface = nullptr;
    control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface);
    const std::vector<HWND> boxes = Edits(surface);
    EXPECT_EQ(boxes.size(), size_t{3});
    if (surface == nullptr || boxes.size() != 3) {
        DestroyWindow(dialog);
        return;
    }
    windows[static_cast<int>(Window::Surface)] = surface;
    windows[static_cast<int>(Window::Frame)] = GetParent(boxes[0]);
    for (HWND box : boxes) windows[static_cast<int>(Window::Day) + GetDlgCtrlID(box) - 1] = box;
    HWND day = windows[static_cast<int>(Window::Day)];
    sentHook = SetWindowsHookExW(WH_CALLWNDPROC, SentHook, nullptr, GetCurrentThreadId());
    postedHook = SetWindowsHookExW(WH_GETMESSAGE, PostedHook, nullptr, GetCurrentThreadId());

    SetFocus(day);
    PumpDialog(dialog);
    SendMessageW(day, EM_SETSEL, 1, 2);
    Record(dialog, '6');
    ExpectSequence("a digit typed over the day's last one", kDigitTyped);

    SendMessageW(day, EM_SETSEL, 2, 2);
    Record(dialog, VK_BACK);
    ExpectSequence("Backspace at the day's end", kWidthChanged);

    Record(dialog, VK_TAB);
    ExpectSequence("Tab from the day box", kTabbed);
    EXPECT_TRUE(GetFocus() == windows[static_cast<int>(Window::Month)]);

    CheckHeldKeys(dialog, *control.Get());

    UnhookWindowsHookEx(postedHook);
    UnhookWindowsHookEx(sentHook);
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    object.Reset();
    control.Reset();
    Pump();
    DestroyWindow(dialog);
}

}  // namespace

}  // namespace tarvik::wintest

int main() {
    if (FAILED(OleInitialize(nullptr))) return 2;
    tarvik::wintest::Run();
    tarvik::wintest::StopWatchingMessageBoxes();
    OleUninitialize();
    return tarvik::wintest::Verdict();
}
