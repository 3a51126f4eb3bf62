// `tarvik run` on Windows: the scripted host as an ActiveX container. Each
// control is made by the server's class object and placed on a real form; from
// then on the host reaches it only through its COM interfaces and the windows'
// messages, and prints what comes back the way the headless host does.
#include "script_host.hpp"

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/load_error_log.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/script/script_parser.hpp>
#include <tarvik/script/script_session.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "com_values.hpp"
#include "container_objects.hpp"
#include "form_window.hpp"
#include "keystrokes.hpp"
#include "server_file.hpp"
#include "user_date_order.hpp"
#include "window_view.hpp"

namespace tarvik::host {

namespace {

using com::ComPtr;
using tarvik::com::Narrowed;
using tarvik::com::Widened;
using tarvik::win32::ToGuid;
using win32::ContainerBag;
using win32::ControlSite;
using win32::ControlWindows;

std::string& ServerFile() {
    static std::string path;
    return path;
}

std::wstring DefaultServerFile() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    const size_t slash = path.find_last_of(L"\\/");
    return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + L"Tarvikon.ocx";
}

using win32::PixelsOf;
using win32::TwipsPerPixel;

// What a late-bound host makes of a failed call that carries no exception of the callee's.
std::pair<int32_t, std::string> ErrorOf(HRESULT hr) {
    int32_t number = 0;
    switch (hr) {
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME: number = kObjectDoesNotSupport; break;
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTOPTIONAL: number = kWrongArgumentCount; break;
    case DISP_E_TYPEMISMATCH: number = kTypeMismatch; break;
    case DISP_E_OVERFLOW: number = kOverflow; break;
    case E_INVALIDARG: number = kInvalidProcedureCall; break;
    default: return {static_cast<int32_t>(hr), "Automation error"};
    }
    return {number, StandardDescription(number)};
}

std::pair<int32_t, std::string> ErrorOf(EXCEPINFO& e) {
    if (e.pfnDeferredFillIn != nullptr) e.pfnDeferredFillIn(&e);
    int32_t number = e.wCode != 0 ? e.wCode : 0;
    if (number == 0 && HRESULT_FACILITY(e.scode) == FACILITY_CONTROL) number = HRESULT_CODE(e.scode);
    if (number == 0) return ErrorOf(e.scode);
    std::string description = Narrowed(e.bstrDescription);
    if (description.empty()) description = StandardDescription(number);
    return {number, description};
}

struct Placed {
    ComPtr<ControlSite> site;
    ComPtr<IUnknown> control;
    ComPtr<IDispatch> dispatch;
    ComPtr<IConnectionPoint> events, notices;
    DWORD eventCookie = 0, noticeCookie = 0;
    ControlWindows windows;
};

class Container final : public ScriptSession {
public:
    Container(std::ostream& out, std::filesystem::path base)
        : ScriptSession(out, std::move(base)),
          watch_({[this](const std::string& text) { Report("MsgBox " + Quoted(text)); },
                  [this](const std::string& name, const RECT& r) {
                      const float x = TwipsPerPixel(LOGPIXELSX), y = TwipsPerPixel(LOGPIXELSY);
                      Report("Form " + name + " shown " + Num(static_cast<float>(r.left) * x) + " " +
                             Num(static_cast<float>(r.top) * y) + " " + Num(static_cast<float>(r.right - r.left) * x) +
                             " " + Num(static_cast<float>(r.bottom - r.top) * y));
                  },
                  [this](const std::string& name) { Report("Form " + name + " closed"); }}),
          frame_(ComPtr<IOleInPlaceFrame>::Adopt(new win32::FormFrame(form_.Window()))) {
        // A script that names no locale is read day-month-year, as by the headless host.
        dateOrder_.Set(conv::DateOrder::DayMonthYear);
    }

    ~Container() override {
        // What closing the controls causes is no command's: nothing more is printed.
        closing_ = true;
        for (auto& [name, p] : placed_) Remove(p);
        placed_.clear();
        win32::PumpUntilIdle();
        ListenUnhandled(false);
    }

    void Execute(const Command& c, const std::string&) override {
        switch (c.kind) {
        case Command::Kind::Today: {
            // Only a test server can have its today fixed: the shipped one reads the clock.
            today_ = conv::Split(*c.values[0].get_if<Date>());
            FixToday();
            break;
        }
        case Command::Kind::Locale:
            if (!dateOrder_.Set(LocaleOrder(c))) Fail("the system refused the date order " + Excerpt(c.text));
            win32::PumpUntilIdle();
            break;
        case Command::Kind::Mode:
            runMode_ = c.text == "run";
            for (auto& [name, p] : placed_) {
                if (auto control = p.control.As<IOleControl>(IID_IOleControl))
                    control->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
            }
            win32::PumpUntilIdle();
            break;
        case Command::Kind::New: Place(c.control, nullptr); break;
        case Command::Kind::Load: {
            auto bag = ComPtr<ContainerBag>::Adopt(new ContainerBag(ReadBag(c.text)));
            Place(c.control, bag.Get());
            break;
        }
        case Command::Kind::Save: Save(c); break;
        case Command::Kind::Set: {
            const bool object = c.values[0].object() != nullptr;
            Invoke(c.control, c.member, object ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, c.values,
                   Result::None);
            break;
        }
        case Command::Kind::Get: Invoke(c.control, c.member, DISPATCH_PROPERTYGET, {}, Result::Always); break;
        case Command::Kind::Call: Invoke(c.control, c.member, DISPATCH_METHOD, c.values, Result::UnlessEmpty); break;
        case Command::Kind::Focus: {
            Placed& p = Named(c.control);
            SetFocus(c.member.empty() ? p.windows.surface : Box(p, c.member));
            win32::PumpUntilIdle();
            break;
        }
        case Command::Kind::FocusNone:
            SetFocus(form_.Neutral());
            win32::PumpUntilIdle();
            break;
        case Command::Kind::Type: win32::TypeText(c.text); break;
        case Command::Kind::Key: {
            int16_t shift = 0;
            for (const int16_t s : c.shifts) shift = static_cast<int16_t>(shift | s);
            if (!win32::PressKey(c.text, shift)) Fail("unknown key " + Excerpt(c.text));
            break;
        }
        case Command::Kind::Select: {
            HWND box = Box(Named(c.control), c.member);
            const auto start = static_cast<WPARAM>(*c.values[0].get_if<double>());
            const auto length = static_cast<WPARAM>(*c.values[1].get_if<double>());
            SendMessageW(box, EM_SETSEL, start, static_cast<LPARAM>(start + length));
            win32::PumpUntilIdle();
            break;
        }
        case Command::Kind::Resize:
            Resize(Named(c.control), *c.values[0].get_if<double>(), *c.values[1].get_if<double>());
            break;
        case Command::Kind::Show: Show(c.control, win32::ViewOf(Named(c.control).windows), false); break;
        case Command::Kind::On:
            Named(c.control);
            Register(c);
            break;
        case Command::Kind::Let: Let(c); break;
        }
    }

private:
    void Report(const std::string& line) {
        if (!closing_) Line(line);
    }

    Placed& Named(const std::string& name) {
        auto it = placed_.find(name);
        if (it == placed_.end()) Fail("no control named " + Excerpt(name) + " on the form");
        return it->second;
    }

    HWND Box(const Placed& p, const std::string& member) {
        const auto box = BoxNamed(member);
        if (!box) Fail(Excerpt(member) + " is not Text1, Text2 or Text3");
        return p.windows.boxes[static_cast<int>(*box)];
    }

    // A test server exports the entry that fixes its today at once, for every control.
    void FixToday() {
        if (server_ == nullptr || !today_) return;
        using FixTodayEntry = BOOL(__cdecl*)(int, int, int);
        const auto fix =
            reinterpret_cast<FixTodayEntry>(reinterpret_cast<void*>(GetProcAddress(server_, "TarvikTestFixToday")));
        if (fix != nullptr) fix(today_->year, today_->month, today_->day);
    }

    // A test server also tells its container the errors that leave the control's
    // handlers; the shipped one tells only the debugger, so there they go unseen.
    static void __cdecl HeardUnhandled(const char* control, const char* handler, int number, const char* description) {
        if (Listening() != nullptr)
            Listening()->Report("Unhandled " + std::string(control) + "." + handler + " " + std::to_string(number) +
                                ": " + description);
    }
    static Container*& Listening() {
        static Container* container = nullptr;
        return container;
    }
    void ListenUnhandled(bool listen) {
        using ListenEntry = void(__cdecl*)(void(__cdecl*)(const char*, const char*, int, const char*));
        const auto entry = server_ == nullptr ? nullptr
                                              : reinterpret_cast<ListenEntry>(reinterpret_cast<void*>(
                                                    GetProcAddress(server_, "TarvikTestListenUnhandled")));
        if (entry == nullptr) return;
        Listening() = listen ? this : nullptr;
        entry(listen ? &HeardUnhandled : nullptr);
    }

    IClassFactory& Factory() {
        if (factory_) return *factory_.Get();
        const std::wstring path = ServerFile().empty() ? DefaultServerFile() : Widened(ServerFile());
        server_ = LoadLibraryW(path.c_str());
        if (server_ == nullptr) Fail("cannot load the server " + Excerpt(Narrowed(path)));
        FixToday();
        ListenUnhandled(true);
        using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
        const auto get =
            reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(server_, "DllGetClassObject")));
        const CLSID clsid = ToGuid(server::ControlClass().guid);
        if (get == nullptr || FAILED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory_.Out()))) ||
            !factory_)
            Fail(Excerpt(Narrowed(path)) + " serves no Tarvik control");
        return *factory_.Get();
    }

    void Place(const std::string& name, IPropertyBag* bag) {
        for (const auto& [placedName, p] : placed_) {
            // The form compares names without regard to case.
            if (conv::NamesEqual(placedName, name))
                Fail("a control named " + Excerpt(name) + " is already on the form");
        }
        Placed p;
        if (FAILED(Factory().CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(p.control.Out()))))
            Fail("the server could not make a control");
        p.dispatch = p.control.As<IDispatch>(IID_IDispatch);
        auto object = p.control.As<IOleObject>(IID_IOleObject);
        SIZEL extent{};
        object->GetExtent(DVASPECT_CONTENT, &extent);
        const RECT place = form_.NextPlace(PixelsOf(extent));
        win32::SiteEvents events{
            [this] { return runMode_; },
            [this, name](const std::string& property) { Report("PropertyChanged " + name + "." + property); },
            [this, name] { Report("DataChanged " + name); }};
        p.site = ComPtr<ControlSite>::Adopt(new ControlSite(name, form_.Window(), frame_, place, std::move(events)));
        p.site->Seat(p.control);
        object->SetClientSite(static_cast<IOleClientSite*>(p.site.Get()));
        auto points = p.control.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        const IID eventInterface = ToGuid(server::EventInterface().guid);
        points->FindConnectionPoint(eventInterface, p.events.Out());
        auto sink = win32::NewEventSink(eventInterface, [this, name](DISPID id, std::span<int16_t> args) {
            if (!closing_) Raised(name, id, args);
        });
        p.events->Advise(sink.Get(), &p.eventCookie);
        points->FindConnectionPoint(IID_IPropertyNotifySink, p.notices.Out());
        p.notices->Advise(static_cast<IPropertyNotifySink*>(p.site.Get()), &p.noticeCookie);
        auto persist = p.control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
        if (bag != nullptr) {
            // What stopped the read reaches the container only through its error log.
            auto log = ComPtr<com::LoadErrorLog>::Adopt(
                new com::LoadErrorLog([this, name](const std::wstring&, const EXCEPINFO& error) {
                    EXCEPINFO copy = error;
                    copy.pfnDeferredFillIn = nullptr;
                    const auto [number, description] = ErrorOf(copy);
                    Report("Unhandled " + name + ".UserControl_ReadProperties " + std::to_string(number) + ": " +
                           description);
                }));
            persist->Load(bag, log.Get());
        } else {
            persist->InitNew();
        }
        object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(p.site.Get()), 0, form_.Window(),
                       &place);
        HWND surface = nullptr;
        if (auto inPlace = p.control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->GetWindow(&surface);
        p.windows = win32::FindWindows(surface);
        placed_.emplace(name, std::move(p));
        win32::PumpUntilIdle();
        if (!placed_.at(name).windows.frame) Fail("the control " + Excerpt(name) + " shows no windows");
    }

    void Remove(Placed& p) {
        if (p.events) p.events->Unadvise(p.eventCookie);
        if (p.notices) p.notices->Unadvise(p.noticeCookie);
        if (auto object = p.control.As<IOleObject>(IID_IOleObject)) {
            object->Close(OLECLOSE_NOSAVE);
            object->SetClientSite(nullptr);
        }
        if (p.site) p.site->Unseat();
    }

    void Save(const Command& c) {
        Placed& p = Named(c.control);
        auto bag = ComPtr<ContainerBag>::Adopt(new ContainerBag());
        const HRESULT hr = p.control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(bag.Get(), TRUE, TRUE);
        win32::PumpUntilIdle();
        if (FAILED(hr)) {
            // A save that failed half-way would lose the settings not yet written.
            Line("Not saved: the control could not store its settings");
            return;
        }
        if (c.text.empty()) PrintBag(bag->Settings());
        else WriteBag(c.text, bag->Settings());
    }

    // Twips to whole pixels; a size beyond any screen is held to one a rectangle can carry.
    static LONG Pixels(double twips, int axis) {
        return static_cast<LONG>(std::lround(std::clamp(twips / TwipsPerPixel(axis), -1e6, 1e6)));
    }

    void Resize(Placed& p, double width, double height) {
        RECT place = p.site->Place();
        place.right = place.left + Pixels(width, LOGPIXELSX);
        place.bottom = place.top + Pixels(height, LOGPIXELSY);
        p.site->Move(place);
        win32::PumpUntilIdle();
    }

    // What a command prints of a call's result: a `get` prints even no value, as
    // `= Empty`; a `call` prints a value only.
    enum class Result { None, Always, UnlessEmpty };

    // A property or method by name, as a late-bound host reaches it.
    void Invoke(const std::string& control, const std::string& member, WORD flags, const std::vector<Variant>& args,
                Result print) {
        Placed& p = Named(control);
        const std::wstring wide = Widened(member);
        LPOLESTR names[] = {const_cast<LPOLESTR>(wide.c_str())};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(p.dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
            ErrorLine(kObjectDoesNotSupport, StandardDescription(kObjectDoesNotSupport));
            return;
        }
        // The arguments go last first.
        std::vector<com::OwnedVariant> values(args.size());
        std::vector<VARIANT> passed(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            win32::ToComValue(args[i], values[i].Get());
            passed[args.size() - 1 - i] = *values[i].Get();
        }
        DISPID put = DISPID_PROPERTYPUT;
        const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        DISPPARAMS params{passed.empty() ? nullptr : passed.data(), isPut ? &put : nullptr,
                          static_cast<UINT>(passed.size()), isPut ? 1u : 0u};
        com::OwnedVariant result;
        com::OwnedExceptionInfo exception;
        UINT argumentError = 0;
        const HRESULT hr = p.dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                              isPut ? nullptr : result.Get(), exception.Get(), &argumentError);
        const std::pair<int32_t, std::string> error = hr == DISP_E_EXCEPTION ? ErrorOf(*exception.Get())
                                                      : FAILED(hr)           ? ErrorOf(hr)
                                                                             : std::pair<int32_t, std::string>{};
        win32::PumpUntilIdle();
        if (FAILED(hr)) {
            ErrorLine(error.first, error.second);
            return;
        }
        if (print == Result::Always || (print == Result::UnlessEmpty && V_VT(result.Get()) != VT_EMPTY))
            Line("= " + bag::PrintValue(win32::FromComValue(*result.Get())));
    }

    // First, so that the user's own date order comes back after every control is gone.
    win32::UserDateOrder dateOrder_;
    win32::FormWindow form_;
    win32::DialogWatch watch_;
    ComPtr<IOleInPlaceFrame> frame_;
    HMODULE server_ = nullptr;
    ComPtr<IClassFactory> factory_;
    std::map<std::string, Placed> placed_;
    std::optional<conv::YearMonthDay> today_;
    bool runMode_ = true;
    bool closing_ = false;
};

}  // namespace

void UseServerFile(std::string path) { ServerFile() = std::move(path); }

int RunScript(std::istream& in, const std::string& name, const std::filesystem::path& base, std::ostream& out,
              std::ostream& err) {
    if (FAILED(OleInitialize(nullptr))) {
        err << name << ": the system's OLE libraries could not start\n";
        return 1;
    }
    int status = 0;
    {
        Container container(out, base);
        status = container.Run(in, name, err);
    }
    OleUninitialize();
    return status;
}

}  // namespace tarvik::host
