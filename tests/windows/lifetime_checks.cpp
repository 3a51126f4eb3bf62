// tarvik-lifetime-test: containers that end the control from its own events,
// activate it quickly, load it from bags it cannot take, and renew it while the
// system refuses its windows. Each is a fault
// first seen from containers written elsewhere.
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/in_place_site.hpp>
#include <tarvik/com/load_error_log.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"
#include "event_sink.hpp"
#include "variant_bag.hpp"

namespace tarvik::wintest {

namespace {

using com::Bstr;
using com::ComPtr;
using com::Narrowed;
using com::Widened;

using Site = com::InPlaceSite<>;
using com::ComObject;

constexpr RECT kPlace{10, 10, 141, 67};
HWND frameWindow = nullptr;
IID EventInterfaceId() { return win32::ToGuid(server::EventInterface().guid); }

class NoticeSink final : public ComObject<IPropertyNotifySink> {
public:
    std::vector<DISPID> changed;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IPropertyNotifySink) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IPropertyNotifySink*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }
};

DWORD Connect(IUnknown& control, REFIID point, IUnknown* sink) {
    ComPtr<IConnectionPoint> connection;
    ComPtr<IUnknown>::Share(&control)
        .As<IConnectionPointContainer>(IID_IConnectionPointContainer)
        ->FindConnectionPoint(point, connection.Out());
    DWORD cookie = 0;
    if (connection) EXPECT_OK(connection->Advise(sink, &cookie));
    return cookie;
}

HRESULT Put(IUnknown& control, DISPID id, VARIANT value) {
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &put, 1, 1};
    return ComPtr<IUnknown>::Share(&control)
        .As<IDispatch>(IID_IDispatch)
        ->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

std::string TextOf(IUnknown& control) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    com::OwnedVariant result;
    const HRESULT hr =
        ComPtr<IUnknown>::Share(&control)
            .As<IDispatch>(IID_IDispatch)
            ->Invoke(0, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result.Get(), nullptr, nullptr);
    if (FAILED(hr)) return "!" + Hex(hr);
    return V_VT(result.Get()) == VT_BSTR ? Narrowed(V_BSTR(result.Get())) : "?";
}

std::string StreamFormOf(IUnknown& control) {
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
    EXPECT_OK(
        ComPtr<IUnknown>::Share(&control).As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(stream.Get(), TRUE));
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

void ExpectUsable(IUnknown& control) {
    EXPECT_OK(Put(control, 0, Text("15/3/2021")));
    EXPECT_EQ(TextOf(control), std::string("15/3/2021"));
}

// What the server writes to the debugger's output, read as a debugger would:
// OutputDebugString raises an exception that a vectored handler sees first,
// and goes on as it would without one.
std::vector<std::string>& DebugOutput() {
    static std::vector<std::string> lines;
    return lines;
}

LONG CALLBACK NoteDebugOutput(EXCEPTION_POINTERS* e) {
    constexpr DWORD kPrint = 0x40010006, kPrintWide = 0x4001000A;
    const EXCEPTION_RECORD& r = *e->ExceptionRecord;
    if (r.NumberParameters < 2 || r.ExceptionInformation[1] == 0) return EXCEPTION_CONTINUE_SEARCH;
    if (r.ExceptionCode == kPrintWide)
        DebugOutput().push_back(
            Narrowed(std::wstring_view(reinterpret_cast<const wchar_t*>(r.ExceptionInformation[1]))));
    else if (r.ExceptionCode == kPrint)
        DebugOutput().emplace_back(reinterpret_cast<const char*>(r.ExceptionInformation[1]));
    return EXCEPTION_CONTINUE_SEARCH;
}

// An in-place control whose every Change runs `handler`, and what the debugger heard meanwhile.
struct HandledControl {
    ComPtr<IOleClientSite> site = ComPtr<IOleClientSite>::Adopt(new Site(frameWindow, kPlace));
    ComPtr<IUnknown> control = NewControl();
    ComPtr<ChangeSink> sink = ComPtr<ChangeSink>::Adopt(new ChangeSink());
    explicit HandledControl(std::function<void()> handler) {
        control.As<IOleObject>(IID_IOleObject)->SetClientSite(site.Get());
        RECT place = kPlace;
        EXPECT_OK(control.As<IOleObject>(IID_IOleObject)
                      ->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, frameWindow, &place));
        Connect(*control.Get(), EventInterfaceId(), static_cast<IDispatch*>(sink.Get()));
        sink->everyChange = std::move(handler);
    }
    ~HandledControl() {
        control.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
        control.As<IOleObject>(IID_IOleObject)->SetClientSite(nullptr);
    }
    // Runs `call` with the debugger's output noted; gives the lines noted.
    template <class Call>
    std::vector<std::string> Heard(Call&& call) {
        DebugOutput().clear();
        PVOID watch = AddVectoredExceptionHandler(1, NoteDebugOutput);
        call();
        Pump();
        RemoveVectoredExceptionHandler(watch);
        return std::exchange(DebugOutput(), {});
    }
};

bool AllRefusedAtTheBound(const std::vector<std::string>& lines) {
    return !lines.empty() && std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("_Change: Out of stack space") != std::string::npos;
    });
}

short DayOf(Dispatcher& control, DISPID dia) {
    Outcome day = control.Get(dia);
    VariantChangeType(&day.value, &day.value, 0, VT_I2);
    return V_VT(&day.value) == VT_I2 ? V_I2(&day.value) : short{0};
}

// The control's boxes, the focus in the day box with its text selected, as a user who clicks and types has it.
std::vector<HWND> IntoTheDayBox(HWND surface) {
    std::vector<HWND> boxes = Edits(surface);
    EXPECT_EQ(boxes.size(), 3u);
    if (boxes.empty()) return boxes;
    SetFocus(boxes[0]);
    SendMessageW(boxes[0], EM_SETSEL, 0, -1);
    Pump();
    std::fprintf(stderr, "  typing\n");
    return boxes;
}

// ---- The checks

// A Change handler that moves the day on at every Change never settles: each
// write raises the next Change inside it, until the framework refuses to nest
// deeper (error 28, to the debugger's output). The control goes on.
void ChangeThatNeverSettles() {
    std::fprintf(stderr, "a Change handler that never settles\n");
    int depth = 0, deepest = 0, runs = 0;
    std::unique_ptr<Dispatcher> host;
    DISPID dia = DISPID_UNKNOWN;
    HandledControl t1([&] {
        // A budget, so that the check fails rather than hangs should the bound not hold.
        if (++runs > 5000) return;
        ++depth;
        deepest = std::max(deepest, depth);
        host->Put(dia, Short(static_cast<short>(DayOf(*host, dia) % 28 + 1)));
        --depth;
    });
    auto dispatch = t1.control.As<IDispatch>(IID_IDispatch);
    host = std::make_unique<Dispatcher>(*dispatch.Get());
    dia = host->Id(L"Dia");
    const std::vector<std::string> heard = t1.Heard([&] { host->Put(dia, Short(5)); });
    EXPECT_TRUE(deepest > 10);
    EXPECT_TRUE(deepest <= 64);
    EXPECT_TRUE(runs < 1000);
    EXPECT_TRUE(AllRefusedAtTheBound(heard));
    t1.sink->everyChange = nullptr;
    ExpectUsable(*t1.control.Get());
}

// The control in Wine's ATL container, which runs it on its windows; null when
// the container could not be made. The caller holds the returned reference.
IUnknown* InAtlContainer(HWND& host) {
    using AxWinInit = BOOL(WINAPI*)();
    using AxGetControl = HRESULT(WINAPI*)(HWND, IUnknown**);
    HMODULE atl = LoadLibraryW(L"atl.dll");
    EXPECT_TRUE(atl != nullptr);
    if (!atl) return nullptr;
    auto init = reinterpret_cast<AxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    auto getControl = reinterpret_cast<AxGetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    // Once a process: a second AtlAxWinInit finds its window class there and fails.
    static const bool ready = init && getControl && init();
    EXPECT_TRUE(ready);
    if (!ready) return nullptr;
    host = CreateWindowExW(0, L"AtlAxWin", L"Tarvikon.Tarvik", WS_CHILD | WS_VISIBLE, 10, 10, 200, 60, frameWindow,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(host != nullptr);
    if (!host) return nullptr;
    Pump();
    IUnknown* control = nullptr;
    EXPECT_OK(getControl(host, &control));
    EXPECT_TRUE(control != nullptr);
    return control;
}

// Wine's ATL container, ended from the control's Change while the user types:
// its window is destroyed, then the last reference released, inside the handler.
void DestroyedWhileTyping() {
    std::fprintf(stderr, "ATL container destroyed from Change while typing\n");
    HWND host = nullptr;
    IUnknown* control = InAtlContainer(host);
    if (!control) return;
    const auto sink = ComPtr<ChangeSink>::Adopt(new ChangeSink());
    Connect(*control, EventInterfaceId(), static_cast<IDispatch*>(sink.Get()));
    HWND surface = nullptr;
    ComPtr<IUnknown>::Share(control).As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface);
    const std::vector<HWND> boxes = IntoTheDayBox(surface);
    if (boxes.empty()) return;
    sink->onChange = [&] {
        DestroyWindow(host);
        control->Release();
    };
    SendMessageW(boxes[0], WM_KEYDOWN, '5', 1);
    SendMessageW(boxes[0], WM_CHAR, '5', 1);
    Pump();
    EXPECT_EQ(sink->changes, 1);
    // The control went with its last reference, once the message was handled: its windows too.
    EXPECT_TRUE(!IsWindow(surface));
    EXPECT_TRUE(!IsWindow(boxes[0]));
}

// IQuickActivate: the site, the sinks, the misc status and the extent in one call.
void QuickActivation() {
    std::fprintf(stderr, "quick activation\n");
    ComPtr<IUnknown> control = NewControl();
    auto quick = control.As<IQuickActivate>(IID_IQuickActivate);
    EXPECT_TRUE(static_cast<bool>(quick));
    if (!quick) return;
    const auto site = ComPtr<IOleClientSite>::Adopt(new Site(frameWindow, kPlace));
    const auto events = ComPtr<ChangeSink>::Adopt(new ChangeSink());
    const auto notices = ComPtr<NoticeSink>::Adopt(new NoticeSink());
    QACONTAINER container{};
    container.cbSize = sizeof container;
    container.pClientSite = site.Get();
    container.pPropertyNotifySink = notices.Get();
    container.pUnkEventSink = static_cast<IDispatch*>(events.Get());
    QACONTROL answer{};
    answer.cbSize = sizeof answer;
    EXPECT_EQ(Hex(quick->QuickActivate(nullptr, &answer)), Hex(E_POINTER));
    QACONTROL tooShort{};
    tooShort.cbSize = 4;
    EXPECT_EQ(Hex(quick->QuickActivate(&container, &tooShort)), Hex(E_INVALIDARG));
    EXPECT_OK(quick->QuickActivate(&container, &answer));
    EXPECT_EQ(answer.dwMiscStatus, static_cast<DWORD>(0x20191));
    EXPECT_TRUE(answer.dwEventCookie != 0 && answer.dwPropNotifyCookie != 0);
    IOleClientSite* given = nullptr;
    EXPECT_OK(control.As<IOleObject>(IID_IOleObject)->GetClientSite(&given));
    EXPECT_TRUE(given == site.Get());
    if (given) given->Release();

    EXPECT_OK(Put(*control.Get(), 0, Text("4/5/2006")));
    EXPECT_TRUE(events->changes >= 1);
    EXPECT_TRUE(!notices->changed.empty() && notices->changed.back() == DISPID_VALUE);

    SIZEL extent{5000, 1200}, read{};
    EXPECT_OK(quick->SetContentExtent(&extent));
    EXPECT_OK(quick->GetContentExtent(&read));
    EXPECT_EQ(read.cx, 5000);
    EXPECT_EQ(read.cy, 1200);
    control.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
    control.As<IOleObject>(IID_IOleObject)->SetClientSite(nullptr);
}

// A control programmed before it has a container keeps everything when it is
// placed: its windows show the settings, the container hears no notice of them.
void SettingsBeforeActivation() {
    std::fprintf(stderr, "settings before activation\n");
    ComPtr<IUnknown> control = NewControl();
    if (!control) return;
    const auto id = [](std::string_view name) { return server::MemberNamed(name)->dispid; };
    EXPECT_OK(Put(*control.Get(), id("Formato"), Long(1)));
    EXPECT_OK(Put(*control.Get(), id("Separador"), Text("-")));
    EXPECT_OK(Put(*control.Get(), 0, Text("4/5/2006")));
    EXPECT_OK(Put(*control.Get(), id("BackColor"), Long(0x00336699)));
    EXPECT_OK(Put(*control.Get(), id("Locked"), Bool(true)));
    EXPECT_OK(Put(*control.Get(), id("Enabled"), Bool(false)));
    const std::string text = TextOf(*control.Get());
    const std::string settings = StreamFormOf(*control.Get());

    const auto notices = ComPtr<NoticeSink>::Adopt(new NoticeSink());
    Connect(*control.Get(), IID_IPropertyNotifySink, notices.Get());
    const auto site = ComPtr<IOleClientSite>::Adopt(new Site(frameWindow, kPlace));
    const auto object = control.As<IOleObject>(IID_IOleObject);
    EXPECT_OK(object->SetClientSite(site.Get()));
    RECT place = kPlace;
    EXPECT_OK(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, frameWindow, &place));
    Pump();
    EXPECT_TRUE(notices->changed.empty());
    EXPECT_EQ(TextOf(*control.Get()), text);
    EXPECT_TRUE(StreamFormOf(*control.Get()) == settings);

    HWND surface = nullptr;
    control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface);
    EXPECT_TRUE(surface != nullptr && !IsWindowEnabled(surface));
    std::vector<std::string> shown;
    for (HWND box : Edits(surface)) {
        EXPECT_TRUE((GetWindowLongW(box, GWL_STYLE) & ES_READONLY) != 0);
        std::wstring wide(static_cast<size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
        wide.resize(static_cast<size_t>(GetWindowTextW(box, wide.data(), static_cast<int>(wide.size()))));
        shown.push_back(Narrowed(wide));
    }
    // The boxes show the date's three fields, whatever their order.
    std::vector<std::string> fields;
    for (size_t from = 0;;) {
        const size_t slash = text.find('/', from);
        fields.push_back(text.substr(from, slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    std::sort(shown.begin(), shown.end());
    std::sort(fields.begin(), fields.end());
    EXPECT_TRUE(shown == fields);
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
}

// A bag value the control cannot take ends the read at its key, as a stream of
// the same settings does: the two leave the same settings, the later keys at their
// defaults. The container's log hears of the key; the load itself succeeds, as it
// does from a stream.
void BagStopsAtKey() {
    struct Case {
        const wchar_t* key;
        VARIANT value;
        const char* streamLine;  // the same setting in the stream form
    };
    VARIANT abc = Text("abc");
    const std::vector<Case> cases = {
        {L"Formato", abc, "Formato = \"abc\""},
        {L"Dia", abc, "Dia = \"abc\""},
        {L"BackColor", abc, "BackColor = \"abc\""},
    };
    const auto site = ComPtr<IOleClientSite>::Adopt(new Site(frameWindow, kPlace));
    for (bool windowed : {false, true}) {
        for (const Case& c : cases) {
            std::fprintf(stderr, "bag stops at %s%s\n", Narrowed(std::wstring_view(c.key)).c_str(),
                         windowed ? ", in place" : "");
            ComPtr<IUnknown> control = NewControl();
            HWND surface = nullptr;
            if (windowed) {
                control.As<IOleObject>(IID_IOleObject)->SetClientSite(site.Get());
                RECT place = kPlace;
                EXPECT_OK(control.As<IOleObject>(IID_IOleObject)
                              ->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, frameWindow, &place));
                control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface);
            }
            const HWND before = surface;
            const auto bag = ComPtr<VariantBag>::Adopt(new VariantBag());
            bag->Write(c.key, const_cast<VARIANT*>(&c.value));
            std::vector<std::wstring> logged;
            const auto log = ComPtr<com::LoadErrorLog>::Adopt(
                new com::LoadErrorLog([&](const std::wstring& key, const EXCEPINFO&) { logged.push_back(key); }));
            const HRESULT hr = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Load(bag.Get(), log.Get());
            EXPECT_OK(hr);
            EXPECT_TRUE(!bag->asked.empty() && bag->asked.back() == c.key);
            EXPECT_TRUE(logged.size() == 1 && logged[0] == c.key);

            // The stream of the same setting stops the same way.
            ComPtr<IUnknown> streamed = NewControl();
            const std::string text = std::string(c.streamLine) + "\r\n";
            const auto size = static_cast<uint32_t>(text.size());
            ComPtr<IStream> stream;
            CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
            stream->Write(&size, sizeof size, nullptr);
            stream->Write(text.data(), size, nullptr);
            const LARGE_INTEGER start{};
            stream->Seek(start, STREAM_SEEK_SET, nullptr);
            EXPECT_OK(streamed.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(stream.Get()));
            EXPECT_EQ(StreamFormOf(*control.Get()), StreamFormOf(*streamed.Get()));
            // The key it stopped at and the later ones have their defaults, not zeros.
            const std::string form = StreamFormOf(*control.Get());
            for (const char* line : {"BackColor = 16777215\n", "ForeColor = -2147483640\n", "Enabled = True\n",
                                     "BorderStyle = 1\n", "Appearance = 1\n"})
                EXPECT_TRUE(form.find(line) != std::string::npos);
            ExpectUsable(*control.Get());
            ExpectUsable(*streamed.Get());
            if (windowed) {
                // The fresh control's windows took the place of the old ones, which are gone.
                EXPECT_OK(control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface));
                EXPECT_TRUE(surface != nullptr && GetParent(surface) == frameWindow);
                EXPECT_TRUE(!IsWindow(before));
                control.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
                control.As<IOleObject>(IID_IOleObject)->SetClientSite(nullptr);
                control.Reset();
                Pump();
                EXPECT_TRUE(!IsWindow(surface));
            }
        }
    }
    VariantClear(&abc);
}

// While it lives, the system refuses this thread every new window of one class, as
// a computer-based-training hook that vetoes a creation makes it do.
class WindowRefusal {
public:
    explicit WindowRefusal(const wchar_t* className) : className_(className) {
        current_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, Vet, nullptr, GetCurrentThreadId());
        EXPECT_TRUE(hook_ != nullptr);
    }
    ~WindowRefusal() {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    WindowRefusal(const WindowRefusal&) = delete;
    WindowRefusal& operator=(const WindowRefusal&) = delete;
    int refused = 0;

private:
    static LRESULT CALLBACK Vet(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND && current_ != nullptr) {
            wchar_t name[64] = {};
            GetClassNameW(reinterpret_cast<HWND>(w), name, 64);
            if (lstrcmpiW(name, current_->className_) == 0) {
                ++current_->refused;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, w, l);
    }
    static inline WindowRefusal* current_ = nullptr;
    const wchar_t* className_;
    HHOOK hook_ = nullptr;
};

// A container renews an in-place control (made new, or loaded from a stream or a bag)
// while the system refuses one of the windows the fresh control needs, the first or a
// later one. The call fails with the control's error and its description; the control
// it had stays in place with its windows, its settings and its events, and whatever
// the fresh one had made is gone. Once the system allows it, the renewal succeeds.
void RenewalWhoseWindowsAreRefused() {
    ComPtr<IStream> saved;
    CreateStreamOnHGlobal(nullptr, TRUE, saved.Out());
    {
        ComPtr<IUnknown> source = NewControl();
        EXPECT_OK(Put(*source.Get(), 0, Text("9/9/1999")));
        EXPECT_OK(source.As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(saved.Get(), TRUE));
    }
    VARIANT date = Text("9/9/1999");
    struct Renewal {
        const char* name;
        std::function<HRESULT(IUnknown&)> call;
    };
    const std::vector<Renewal> renewals = {
        {"made new",
         [](IUnknown& c) {
             return ComPtr<IUnknown>::Share(&c).As<IPersistStreamInit>(IID_IPersistStreamInit)->InitNew();
         }},
        {"loaded from a stream",
         [&](IUnknown& c) {
             const LARGE_INTEGER start{};
             saved->Seek(start, STREAM_SEEK_SET, nullptr);
             return ComPtr<IUnknown>::Share(&c).As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(saved.Get());
         }},
        {"loaded from a bag",
         [&](IUnknown& c) {
             const auto bag = ComPtr<VariantBag>::Adopt(new VariantBag());
             bag->Write(L"Text", &date);
             return ComPtr<IUnknown>::Share(&c)
                 .As<IPersistPropertyBag>(IID_IPersistPropertyBag)
                 ->Load(bag.Get(), nullptr);
         }},
    };
    for (const wchar_t* refusedClass : {L"TarvikParking", L"TarvikSurface", L"Edit"}) {
        for (const Renewal& renewal : renewals) {
            std::fprintf(stderr, "%s with %s windows refused\n", renewal.name,
                         Narrowed(std::wstring_view(refusedClass)).c_str());
            HandledControl t1([] {});
            IUnknown& control = *t1.control.Get();
            EXPECT_OK(Put(control, 0, Text("4/5/2006")));
            EXPECT_OK(Put(control, server::MemberNamed("BackColor")->dispid, Long(0x00336699)));
            const std::string text = TextOf(control);
            const std::string settings = StreamFormOf(control);
            HWND surface = nullptr;
            t1.control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface);
            const long windows = ThreadWindows();

            HRESULT hr = S_OK;
            int refused = 0;
            {
                WindowRefusal refusal(refusedClass);
                SetErrorInfo(0, nullptr);
                hr = renewal.call(control);
                refused = refusal.refused;
            }
            EXPECT_EQ(refused, 1);
            EXPECT_EQ(Hex(hr), Hex(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 5)));
            EXPECT_EQ(ErrorDescription(), std::string("Invalid procedure call or argument"));
            Pump();

            HWND now = nullptr;
            EXPECT_OK(t1.control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&now));
            EXPECT_TRUE(now == surface && IsWindow(surface) && GetParent(surface) == frameWindow);
            EXPECT_TRUE(IsWindowVisible(surface));
            EXPECT_EQ(ThreadWindows(), windows);
            EXPECT_EQ(TextOf(control), text);
            EXPECT_TRUE(StreamFormOf(control) == settings);

            // The old windows still carry the user's typing to the control and its container.
            const std::vector<HWND> boxes = IntoTheDayBox(surface);
            if (boxes.empty()) continue;
            const int changes = t1.sink->changes;
            SendMessageW(boxes[0], WM_KEYDOWN, '7', 1);
            SendMessageW(boxes[0], WM_CHAR, '7', 1);
            SendMessageW(boxes[0], WM_KEYUP, '7', 1);
            Pump();
            EXPECT_TRUE(t1.sink->changes > changes);
            EXPECT_TRUE(TextOf(control) != text);

            EXPECT_OK(renewal.call(control));
            EXPECT_TRUE(StreamFormOf(control).find("BackColor = 16777215\n") != std::string::npos);
            if (&renewal != &renewals[0]) EXPECT_EQ(TextOf(control), std::string("9/9/1999"));
            EXPECT_OK(t1.control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&now));
            EXPECT_TRUE(now != nullptr && now != surface && GetParent(now) == frameWindow);
            EXPECT_TRUE(!IsWindow(surface));
        }
    }
    VariantClear(&date);
}

// Two Change handlers that write different dates: each write raises the other's
// Change inside it until the bound. Refused until the outermost call returns,
// the chain ends soon after the bound; refused only at the bound, every level
// on the way back would start a chain of its own (some 2^64 handler runs).
void RunawayHandlersEndSoonAfterTheBound() {
    std::fprintf(stderr, "two Change handlers that write different dates\n");
    int runs = 0;
    IUnknown* control = nullptr;
    HandledControl t1([&] {
        // A budget, so that the check fails rather than hangs while the bound lets the chains branch.
        if (++runs > 2000) return;
        Put(*control, 0, Text("1/1/2000"));
        Put(*control, 0, Text("2/2/2001"));
    });
    control = t1.control.Get();
    const std::vector<std::string> heard = t1.Heard([&] { Put(*control, 0, Text("5/4/1998")); });
    std::fprintf(stderr, "  %d handler runs, %zu refusals heard\n", runs, heard.size());
    EXPECT_TRUE(runs < 1000);
    EXPECT_TRUE(AllRefusedAtTheBound(heard));
    t1.sink->everyChange = nullptr;
    ExpectUsable(*control);
}

// A container that reloads the control from its own Change, from a stream saved
// earlier: the load builds a fresh control under the handler that is running.
// The keystroke ends, the windows sit where the old ones were, and the loaded
// date stands.
void ReloadedFromChange() {
    std::fprintf(stderr, "a Change handler that reloads the control\n");
    ComPtr<IStream> saved;
    CreateStreamOnHGlobal(nullptr, TRUE, saved.Out());
    bool armed = false;
    int reloads = 0;
    HandledControl t1([&] {
        if (!std::exchange(armed, false)) return;
        ++reloads;
        const LARGE_INTEGER start{};
        saved->Seek(start, STREAM_SEEK_SET, nullptr);
        EXPECT_OK(t1.control.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(saved.Get()));
    });
    EXPECT_OK(Put(*t1.control.Get(), 0, Text("4/5/2006")));
    EXPECT_OK(t1.control.As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(saved.Get(), TRUE));
    EXPECT_OK(Put(*t1.control.Get(), 0, Text("15/3/2021")));
    HWND surface = nullptr;
    t1.control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface);
    const std::vector<HWND> boxes = IntoTheDayBox(surface);
    if (boxes.empty()) return;
    armed = true;
    SendMessageW(boxes[0], WM_KEYDOWN, '7', 1);
    SendMessageW(boxes[0], WM_CHAR, '7', 1);
    SendMessageW(boxes[0], WM_KEYUP, '7', 1);
    Pump();
    std::fprintf(stderr, "  typed\n");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(TextOf(*t1.control.Get()), std::string("4/5/2006"));
    HWND now = nullptr;
    EXPECT_OK(t1.control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&now));
    EXPECT_TRUE(now != nullptr && GetParent(now) == frameWindow);
    t1.sink->everyChange = nullptr;
    ExpectUsable(*t1.control.Get());
}

}  // namespace

// A check that crashes the process fails the run at once, with no debugger to wait for.
LONG WINAPI FailOnCrash(EXCEPTION_POINTERS* e) {
    std::fprintf(stderr, "FAIL: exception 0x%08lX at %p\n",
                 static_cast<unsigned long>(e->ExceptionRecord->ExceptionCode), e->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    ExitProcess(3);
}

}  // namespace tarvik::wintest

int main() {
    SetUnhandledExceptionFilter(tarvik::wintest::FailOnCrash);
    return tarvik::wintest::RunInFrame(L"TarvikLifetimeContainer", L"Tarvik lifetime container",
                                       tarvik::wintest::frameWindow, [] {
                                           tarvik::wintest::ReloadedFromChange();
                                           tarvik::wintest::BagStopsAtKey();
                                           tarvik::wintest::RenewalWhoseWindowsAreRefused();
                                           tarvik::wintest::DestroyedWhileTyping();
                                           tarvik::wintest::QuickActivation();
                                           tarvik::wintest::SettingsBeforeActivation();
                                           tarvik::wintest::ChangeThatNeverSettles();
                                           tarvik::wintest::RunawayHandlersEndSoonAfterTheBound();
                                       });
}
