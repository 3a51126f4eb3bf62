#include "bench_scene.hpp"

#include <stdexcept>

#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "dispatcher.hpp"
#include "window_view.hpp"

namespace tarvik::winbench {

namespace {

using host::win32::PixelsOf;

void Require(bool holds, const char* what) {
    if (!holds) throw std::runtime_error(what);
}

}  // namespace

BenchScene::BenchScene(const std::wstring& serverFile)
    : watch_({[this](const std::string&) { ++messageBoxes_; }, [](const std::string&, const RECT&) {},
              [](const std::string&) {}}),
      frame_(ComPtr<IOleInPlaceFrame>::Adopt(new host::win32::FormFrame(form_.Window()))) {
    server_ = LoadLibraryW(serverFile.c_str());
    Require(server_ != nullptr, "the server file cannot be loaded");
    Place();
    PlaceEdit();
    host::win32::PumpUntilIdle();
}

BenchScene::~BenchScene() {
    if (eventPoint_) eventPoint_->Unadvise(eventCookie_);
    if (noticePoint_) noticePoint_->Unadvise(noticeCookie_);
    if (auto object = control_.As<IOleObject>(IID_IOleObject)) {
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
    }
    if (site_) site_->Inner().Unseat();
    site_.Reset();
    control_.Reset();
    host::win32::PumpUntilIdle();
}

void BenchScene::Place() {
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto get =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(server_, "DllGetClassObject")));
    Require(get != nullptr, "the server file has no DllGetClassObject");
    ComPtr<IClassFactory> factory;
    Require(SUCCEEDED(get(win32::ToGuid(server::ControlClass().guid), IID_IClassFactory,
                          reinterpret_cast<void**>(factory.Out()))),
            "the server file serves no Tarvik control");
    Require(SUCCEEDED(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(control_.Out()))),
            "the server could not make a control");

    auto object = control_.As<IOleObject>(IID_IOleObject);
    SIZEL extent{};
    object->GetExtent(DVASPECT_CONTENT, &extent);
    const RECT place = form_.NextPlace(PixelsOf(extent));
    host::win32::SiteEvents notices{[] { return true; }, [](const std::string&) {}, [] {}};
    auto inner = ComPtr<ControlSite>::Adopt(new ControlSite("Fecha1", form_.Window(), frame_, place, notices));
    inner->Seat(control_);
    site_ = ComPtr<CountedSite>::Adopt(new CountedSite(inner));
    object->SetClientSite(static_cast<IOleClientSite*>(site_.Get()));

    auto points = control_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    const IID eventInterface = win32::ToGuid(server::EventInterface().guid);
    points->FindConnectionPoint(eventInterface, eventPoint_.Out());
    auto sink = CountedDispatch::Wrap(
        host::win32::NewEventSink(eventInterface, [this](DISPID, std::span<int16_t>) { ++events_; }));
    eventPoint_->Advise(sink.Get(), &eventCookie_);
    points->FindConnectionPoint(IID_IPropertyNotifySink, noticePoint_.Out());
    noticePoint_->Advise(static_cast<IPropertyNotifySink*>(site_.Get()), &noticeCookie_);

    control_.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->InitNew();
    RECT activated = place;
    object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_.Get()), 0, form_.Window(),
                   &activated);
    if (auto inPlace = control_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) inPlace->GetWindow(&surface_);
    dayBox_ = host::win32::FindWindows(surface_).boxes[0];
    Require(dayBox_ != nullptr, "the control shows no day box");
}

// The EDIT beside the control, as the day box is made but with no procedure of the framework's.
void BenchScene::PlaceEdit() {
    RECT box{};
    GetWindowRect(dayBox_, &box);
    RECT control{};
    GetWindowRect(surface_, &control);
    MapWindowPoints(HWND_DESKTOP, form_.Window(), reinterpret_cast<POINT*>(&control), 2);
    const auto style = static_cast<DWORD>(GetWindowLongW(dayBox_, GWL_STYLE)) | WS_VISIBLE;
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(dayBox_, GWL_EXSTYLE));
    edit_ = CreateWindowExW(exStyle, L"EDIT", L"", style, control.right + 16, control.top, box.right - box.left,
                            box.bottom - box.top, form_.Window(), nullptr, GetModuleHandleW(nullptr), nullptr);
    Require(edit_ != nullptr, "the EDIT cannot be made");
    SendMessageW(edit_, WM_SETFONT, static_cast<WPARAM>(SendMessageW(dayBox_, WM_GETFONT, 0, 0)), TRUE);
    const RECT below{control.right + 16, control.bottom + 8, control.right + 16 + (control.right - control.left),
                     control.bottom + 8 + (control.bottom - control.top)};
    oneBox_ = std::make_unique<OneBoxFrame>(form_.Window(), below, dayBox_);
}

void BenchScene::SetText(const wchar_t* text) {
    auto dispatch = control_.As<IDispatch>(IID_IDispatch);
    wintest::Dispatcher host(*dispatch.Get());
    VARIANT value = wintest::Text(text);
    const HRESULT hr = host.Put(host.Id(L"Text"), value).hr;
    VariantClear(&value);
    host::win32::PumpUntilIdle();
    Require(SUCCEEDED(hr), "the control refused its Text");
}

}  // namespace tarvik::winbench
