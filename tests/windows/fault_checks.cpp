// tarvik-fault-test: a container that misbehaves. It gives the control a null
// site, bags of the wrong types, broken streams and calls after Close; each must
// come back as a result, never as a crash, and the control must still answer
// afterwards. It also checks that the stream and storage forms keep every setting.
#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/com_ptr.hpp>
#include <tarvik/com/in_place_site.hpp>
#include <tarvik/com/named_dispatch.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "check.hpp"
#include "container_support.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

using com::Bstr;
using com::ComPtr;
using com::Narrowed;
using com::Widened;

using com::ComObject;
using Site = com::InPlaceSite<>;

// A bag that answers one key with a value of the caller's choosing and lacks every other.
class WrongBag final : public ComObject<IPropertyBag> {
public:
    WrongBag(std::wstring key, const VARIANT& value) : key_(std::move(key)) {
        VariantInit(&value_);
        VariantCopy(&value_, const_cast<VARIANT*>(&value));
    }
    ~WrongBag() override { VariantClear(&value_); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IPropertyBag) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IPropertyBag*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR key, VARIANT* value, IErrorLog*) override {
        if (key_ != L"*" && lstrcmpiW(key_.c_str(), key) != 0) return E_INVALIDARG;
        return VariantCopy(value, &value_);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR, VARIANT*) override { return S_OK; }

private:
    std::wstring key_;
    VARIANT value_;
};

HWND frameWindow = nullptr;
constexpr RECT kPlace{10, 10, 141, 67};

ComPtr<IOleClientSite> NewSite() { return ComPtr<IOleClientSite>::Adopt(new Site(frameWindow, kPlace)); }

HRESULT Activate(IUnknown& control, IOleClientSite* site) {
    RECT place = kPlace;
    return ComPtr<IUnknown>::Share(&control)
        .As<IOleObject>(IID_IOleObject)
        ->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, frameWindow, &place);
}

DISPID IdOf(IDispatch& control, const std::string& member) {
    const std::wstring wide = Widened(member);
    LPOLESTR names[] = {const_cast<LPOLESTR>(wide.c_str())};
    DISPID id = DISPID_UNKNOWN;
    control.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

HRESULT Put(IUnknown& control, const std::string& member, VARIANT value) {
    auto dispatch = ComPtr<IUnknown>::Share(&control).As<IDispatch>(IID_IDispatch);
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &put, 1, 1};
    com::OwnedExceptionInfo exception;
    return dispatch->Invoke(IdOf(*dispatch.Get(), member), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                            nullptr, exception.Get(), nullptr);
}

// The control's Text through IDispatch; "!" and the HRESULT when the read failed.
std::string TextOf(IUnknown& control) {
    auto dispatch = ComPtr<IUnknown>::Share(&control).As<IDispatch>(IID_IDispatch);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    com::OwnedVariant result;
    VARIANT* r = result.Get();
    const HRESULT hr =
        dispatch->Invoke(0, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, r, nullptr, nullptr);
    if (FAILED(hr)) return "!" + Hex(hr);
    VariantChangeType(r, r, 0, VT_BSTR);
    return V_VT(r) == VT_BSTR ? Narrowed(V_BSTR(r)) : "?";
}

// The control's date as a serial day, -1 when the read failed.
double DateOf(IUnknown& control) {
    auto dispatch = ComPtr<IUnknown>::Share(&control).As<IDispatch>(IID_IDispatch);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    com::OwnedVariant result;
    const HRESULT hr = dispatch->Invoke(IdOf(*dispatch.Get(), "DText"), IID_NULL, LOCALE_USER_DEFAULT,
                                        DISPATCH_PROPERTYGET, &none, result.Get(), nullptr, nullptr);
    return SUCCEEDED(hr) && V_VT(result.Get()) == VT_DATE ? V_DATE(result.Get()) : -1.0;
}

// Still a working control: it reads, takes a write and gives the date back
// (in whatever digit counts its settings show it).
void ExpectUsable(IUnknown& control, const char* after) {
    std::fprintf(stderr, "  usable after %s\n", after);
    EXPECT_EQ(TextOf(control).substr(0, 1) == "!", false);
    VARIANT value = Text("15/3/2021");
    EXPECT_OK(Put(control, "Text", value));
    VariantClear(&value);
    EXPECT_EQ(DateOf(control), 44270.0);  // 15 March 2021
}

ComPtr<IStream> NewStream() {
    ComPtr<IStream> stream;
    EXPECT_OK(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()));
    return stream;
}

ComPtr<IStream> StreamOf(const std::string& bytes) {
    ComPtr<IStream> stream = NewStream();
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    return stream;
}

std::string BytesOf(IStream& stream) {
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(&stream, &memory);
    STATSTG stat{};
    stream.Stat(&stat, STATFLAG_NONAME);
    const auto* bytes = static_cast<const char*>(GlobalLock(memory));
    std::string out(bytes, static_cast<size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    return out;
}

std::string Length(uint32_t size) { return std::string(reinterpret_cast<const char*>(&size), sizeof size); }

std::string StreamFormOf(IUnknown& control) {
    auto persist = ComPtr<IUnknown>::Share(&control).As<IPersistStreamInit>(IID_IPersistStreamInit);
    ComPtr<IStream> stream = NewStream();
    EXPECT_OK(persist->Save(stream.Get(), TRUE));
    return BytesOf(*stream.Get());
}

// ---- The checks

void NullSite() {
    std::fprintf(stderr, "null site\n");
    ComPtr<IUnknown> control = NewControl();
    auto object = control.As<IOleObject>(IID_IOleObject);
    EXPECT_OK(object->SetClientSite(nullptr));
    ExpectUsable(*control.Get(), "a null site on a new object");
    EXPECT_TRUE(FAILED(Activate(*control.Get(), nullptr)));

    ComPtr<IOleClientSite> site = NewSite();
    EXPECT_OK(object->SetClientSite(site.Get()));
    EXPECT_OK(Activate(*control.Get(), site.Get()));
    EXPECT_OK(object->SetClientSite(nullptr));
    ExpectUsable(*control.Get(), "a null site on an active object");
    SIZEL extent{2000, 1000};
    EXPECT_OK(object->SetExtent(DVASPECT_CONTENT, &extent));
    EXPECT_OK(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, nullptr, 0, frameWindow, &kPlace));
    EXPECT_OK(object->DoVerb(OLEIVERB_HIDE, nullptr, nullptr, 0, frameWindow, &kPlace));
    auto persist = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    EXPECT_OK(persist->InitNew());
    ExpectUsable(*control.Get(), "InitNew without a site");
    EXPECT_OK(object->Close(OLECLOSE_SAVEIFDIRTY));
}

void WrongTypes() {
    // A value the control cannot take ends its read at that key, as a stream's
    // does: the settings read before it stay, that key and the later ones take their
    // defaults, and the control stays usable wherever the read stopped.
    struct Case {
        const wchar_t* key;
        VARIANT value;
        const char* what;
    };
    VARIANT empty;
    VariantInit(&empty);
    VARIANT object;
    VariantInit(&object);
    V_VT(&object) = VT_DISPATCH;
    V_DISPATCH(&object) = new com::NamedDispatch({}, nullptr);  // an object with no members at all
    VARIANT nullObject;
    VariantInit(&nullObject);
    V_VT(&nullObject) = VT_DISPATCH;
    V_DISPATCH(&nullObject) = nullptr;
    VARIANT error;
    VariantInit(&error);
    V_VT(&error) = VT_ERROR;
    V_ERROR(&error) = DISP_E_PARAMNOTFOUND;
    VARIANT abc = Text("abc");
    VARIANT unknown;  // an object that answers no IDispatch: a stream
    VariantInit(&unknown);
    V_VT(&unknown) = VT_UNKNOWN;
    V_UNKNOWN(&unknown) = NewStream().Detach();
    VARIANT huge;
    VariantInit(&huge);
    V_VT(&huge) = VT_R8;
    V_R8(&huge) = 1e300;
    std::vector<Case> cases = {
        {L"Formato", abc, "a BSTR \"abc\" for Formato"},
        {L"Text", abc, "a BSTR \"abc\" for Text"},
        {L"Dia", object, "an object for Dia"},
        {L"Font", abc, "a BSTR for Font"},
        {L"Font", object, "an object that is no font for Font"},
        {L"Font", nullObject, "a null object for Font"},
        {L"Separador", object, "an object for Separador"},
        {L"Separador", unknown, "an IUnknown without IDispatch for Separador"},
        {L"BorderStyle", huge, "1e300 for BorderStyle"},
        {L"*", empty, "VT_EMPTY for every key"},
        {L"*", error, "VT_ERROR for every key"},
        {L"*", object, "an object for every key"},
        {L"*", abc, "a BSTR \"abc\" for every key"},
    };
    ComPtr<IOleClientSite> site = NewSite();
    for (bool windowed : {false, true}) {
        for (const Case& c : cases) {
            std::fprintf(stderr, "wrong type: %s%s\n", c.what, windowed ? ", in place" : "");
            ComPtr<IUnknown> control = NewControl();
            if (windowed) {
                control.As<IOleObject>(IID_IOleObject)->SetClientSite(site.Get());
                EXPECT_OK(Activate(*control.Get(), site.Get()));
            }
            auto bag = ComPtr<IPropertyBag>::Adopt(new WrongBag(c.key, c.value));
            const HRESULT hr = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Load(bag.Get(), nullptr);
            std::fprintf(stderr, "  Load: %s\n", Hex(hr).c_str());
            EXPECT_OK(hr);
            // Whatever key the read ended at, the keys after it have their defaults, not zeros.
            const std::string form = StreamFormOf(*control.Get());
            for (const char* line : {"Enabled = True\n", "BackColor = 16777215\n", "Appearance = 1\n"})
                EXPECT_TRUE(form.find(line) != std::string::npos);
            ExpectUsable(*control.Get(), c.what);
            if (windowed) {
                HWND surface = nullptr;
                EXPECT_OK(control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface));
                EXPECT_TRUE(surface != nullptr && GetParent(surface) == frameWindow);
                control.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
                control.As<IOleObject>(IID_IOleObject)->SetClientSite(nullptr);
            }
        }
    }
    VariantClear(&object);
    VariantClear(&abc);
    VariantClear(&unknown);

    ComPtr<IUnknown> control = NewControl();
    EXPECT_EQ(Hex(control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Load(nullptr, nullptr)), Hex(E_POINTER));
    EXPECT_EQ(Hex(control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(nullptr, TRUE, TRUE)), Hex(E_POINTER));
    EXPECT_EQ(Hex(control.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(nullptr)), Hex(E_POINTER));
    EXPECT_EQ(Hex(control.As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(nullptr, TRUE)), Hex(E_POINTER));
}

void BrokenStreams() {
    const std::string text = "Formato = 1\r\n";
    struct Case {
        std::string bytes;
        const char* what;
    };
    const std::vector<Case> cases = {
        {"", "an empty stream"},
        {"\x01\x02", "a cut length"},
        {Length(100) + text, "a length past the end"},
        {Length(0xFFFFFFF0u) + text, "a huge length"},
        {Length(16) + std::string("\xFF\xFE\x00\x01garbage\x80\x81\x82\x83\x84", 16), "garbage bytes"},
        {std::string(64, '\xCC'), "nothing but garbage"},
    };
    for (bool windowed : {false, true}) {
        for (const Case& c : cases) {
            std::fprintf(stderr, "stream: %s%s\n", c.what, windowed ? ", in place" : "");
            ComPtr<IUnknown> control = NewControl();
            ComPtr<IOleClientSite> site = NewSite();
            if (windowed) {
                control.As<IOleObject>(IID_IOleObject)->SetClientSite(site.Get());
                EXPECT_OK(Activate(*control.Get(), site.Get()));
            }
            const std::string before = StreamFormOf(*control.Get());
            ComPtr<IStream> stream = StreamOf(c.bytes);
            const HRESULT hr = control.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(stream.Get());
            std::fprintf(stderr, "  Load: %s\n", Hex(hr).c_str());
            EXPECT_TRUE(FAILED(hr));
            // A refused stream leaves the settings as they were.
            EXPECT_TRUE(StreamFormOf(*control.Get()) == before);
            ExpectUsable(*control.Get(), c.what);
            if (windowed) {
                control.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
                control.As<IOleObject>(IID_IOleObject)->SetClientSite(nullptr);
            }
        }
    }
}

// A bag that refuses its n-th write (counted from 1) and keeps the keys it took.
class RefusingBag final : public ComObject<IPropertyBag> {
public:
    RefusingBag(int refuseAt, HRESULT refusal) : refuseAt_(refuseAt), refusal_(refusal) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IPropertyBag) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IPropertyBag*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_INVALIDARG; }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR key, VARIANT*) override {
        if (++writes_ == refuseAt_) return refusal_;
        keys.emplace_back(key);
        return S_OK;
    }
    std::vector<std::wstring> keys;

private:
    int refuseAt_;
    HRESULT refusal_;
    int writes_ = 0;
};

// A memory stream that takes its first `room` bytes and refuses the rest, as a full disk does.
class RefusingStream final : public ComObject<IStream> {
public:
    RefusingStream(ULONG room, HRESULT refusal) : room_(room), refusal_(refusal) {
        CreateStreamOnHGlobal(nullptr, TRUE, inner_.Out());
    }
    IStream& Inner() { return *inner_.Get(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IStream && iid != IID_ISequentialStream) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IStream*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Read(void* into, ULONG size, ULONG* read) override {
        return inner_->Read(into, size, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void* from, ULONG size, ULONG* written) override {
        const ULONG taken = std::min(size, room_);
        room_ -= taken;
        ULONG landed = 0;
        inner_->Write(from, taken, &landed);
        if (written != nullptr) *written = landed;
        return taken == size ? S_OK : refusal_;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* at) override {
        return inner_->Seek(move, origin, at);
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override { return inner_->SetSize(size); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override { return inner_->Stat(stat, flags); }
    HRESULT STDMETHODCALLTYPE Clone(IStream** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }

private:
    ComPtr<IStream> inner_;
    ULONG room_;
    HRESULT refusal_;
};

// A storage whose new streams refuse every write after their first `room` bytes;
// it records what is destroyed and renamed, and holds nothing else.
class RefusingStorage final : public ComObject<IStorage> {
public:
    RefusingStorage(ULONG room, HRESULT refusal) : room_(room), refusal_(refusal) {}
    std::vector<std::wstring> created, destroyed, renamed;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IStorage) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IStorage*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR name, DWORD, DWORD, DWORD, IStream** out) override {
        created.emplace_back(name);
        *out = new RefusingStream(room_, refusal_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR, void*, DWORD, DWORD, IStream** out) override {
        *out = nullptr;
        return STG_E_FILENOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DestroyElement(LPCOLESTR name) override {
        destroyed.emplace_back(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RenameElement(LPCOLESTR from, LPCOLESTR) override {
        renamed.emplace_back(from);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetClass(REFCLSID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStateBits(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
        *stat = {};
        stat->type = STGTY_STORAGE;
        return S_OK;
    }

private:
    ULONG room_;
    HRESULT refusal_;
};

HRESULT IsDirty(IUnknown& control) {
    return ComPtr<IUnknown>::Share(&control).As<IPersistStreamInit>(IID_IPersistStreamInit)->IsDirty();
}

// A save the medium refuses part way fails with the medium's code and a description,
// and the control stays dirty; a save that succeeds afterwards gives every key.
void RefusedSaves() {
    ComPtr<IUnknown> control = NewControl();
    for (const HRESULT refusal : {E_FAIL, STG_E_MEDIUMFULL}) {
        for (const int at : {1, 3, 6, 10, 19}) {
            std::fprintf(stderr, "bag refusing write %d with %s\n", at, Hex(refusal).c_str());
            auto bag = ComPtr<RefusingBag>::Adopt(new RefusingBag(at, refusal));
            SetErrorInfo(0, nullptr);
            const HRESULT hr = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(bag.Get(), TRUE, TRUE);
            EXPECT_EQ(Hex(hr), Hex(refusal));
            EXPECT_TRUE(!ErrorDescription().empty());
            EXPECT_EQ(bag->keys.size(), static_cast<size_t>(at - 1));
            EXPECT_EQ(Hex(IsDirty(*control.Get())), Hex(S_OK));
        }
        std::fprintf(stderr, "stream refusing after 100 bytes with %s\n", Hex(refusal).c_str());
        auto stream = ComPtr<RefusingStream>::Adopt(new RefusingStream(100, refusal));
        auto persist = control.As<IPersistStreamInit>(IID_IPersistStreamInit);
        EXPECT_EQ(Hex(persist->Save(stream.Get(), TRUE)), Hex(refusal));
        EXPECT_EQ(Hex(persist->IsDirty()), Hex(S_OK));
        // What landed is cut short of its length: a load refuses it and keeps the settings.
        ComPtr<IUnknown> reader = NewControl();
        VARIANT date = Text("15/3/2021");
        EXPECT_OK(Put(*reader.Get(), "Text", date));
        VariantClear(&date);
        const LARGE_INTEGER start{};
        stream->Inner().Seek(start, STREAM_SEEK_SET, nullptr);
        EXPECT_TRUE(FAILED(reader.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(&stream->Inner())));
        EXPECT_EQ(DateOf(*reader.Get()), 44270.0);
    }
    // A storage whose new stream fills up: the old "Contents" is neither replaced nor
    // destroyed, and the stream written in part is.
    std::fprintf(stderr, "storage refusing after 100 bytes\n");
    auto storage = ComPtr<RefusingStorage>::Adopt(new RefusingStorage(100, STG_E_MEDIUMFULL));
    auto inStorage = control.As<IPersistStorage>(IID_IPersistStorage);
    EXPECT_EQ(Hex(inStorage->Save(storage.Get(), FALSE)), Hex(STG_E_MEDIUMFULL));
    EXPECT_OK(inStorage->SaveCompleted(nullptr));
    EXPECT_EQ(Hex(IsDirty(*control.Get())), Hex(S_OK));
    EXPECT_EQ(storage->created.size(), static_cast<size_t>(1));
    EXPECT_TRUE(storage->created.empty() || storage->created[0] != L"Contents");
    EXPECT_TRUE(storage->destroyed == storage->created);
    EXPECT_TRUE(storage->destroyed.empty() || storage->destroyed[0] != L"Contents");
    EXPECT_TRUE(storage->renamed.empty());

    auto bag = ComPtr<RefusingBag>::Adopt(new RefusingBag(0, S_OK));
    EXPECT_OK(control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(bag.Get(), TRUE, TRUE));
    EXPECT_EQ(bag->keys.size(), static_cast<size_t>(19));
    // The stream form is longer than the room the refusing streams above had.
    EXPECT_TRUE(StreamFormOf(*control.Get()).size() > 100);
    EXPECT_EQ(Hex(IsDirty(*control.Get())), Hex(S_FALSE));
}

BOOL CALLBACK CollectBox(HWND window, LPARAM found) {
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    if (lstrcmpiW(kind, L"Edit") == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The boxes of an active control, found among its windows by the class the system gives an edit.
std::vector<HWND> BoxesOf(HWND surface) {
    std::vector<HWND> boxes;
    EnumChildWindows(surface, CollectBox, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

// A write handler that fails (the user emptied the day box: the day is no number;
// a year box holds "0012") fails every kind of save with its error, hands the
// container no key at all, and leaves the control dirty and the storage's old
// contents in place.
void SavesTheHandlerRefuses() {
    std::fprintf(stderr, "saves of an empty day box\n");
    ComPtr<IUnknown> control = NewControl();
    ComPtr<IOleClientSite> site = NewSite();
    control.As<IOleObject>(IID_IOleObject)->SetClientSite(site.Get());
    EXPECT_OK(Activate(*control.Get(), site.Get()));
    VARIANT date = Text("15/3/2021");
    EXPECT_OK(Put(*control.Get(), "Text", date));
    VariantClear(&date);

    ComPtr<ILockBytes> bytes;
    EXPECT_OK(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()));
    ComPtr<IStorage> storage;
    EXPECT_OK(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.Out()));
    auto inStorage = control.As<IPersistStorage>(IID_IPersistStorage);
    EXPECT_OK(inStorage->Save(storage.Get(), FALSE));
    EXPECT_OK(inStorage->SaveCompleted(nullptr));
    const std::string before = StreamFormOf(*control.Get());

    HWND surface = nullptr;
    EXPECT_OK(control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface));
    HWND day = nullptr;
    HWND year = nullptr;
    for (HWND box : BoxesOf(surface)) {
        wchar_t text[8] = {};
        GetWindowTextW(box, text, 8);
        if (lstrcmpW(text, L"15") == 0) day = box;
        if (lstrcmpW(text, L"2021") == 0) year = box;
    }
    EXPECT_TRUE(day != nullptr && year != nullptr);
    if (day == nullptr || year == nullptr) return;
    SetWindowTextW(day, L"");

    const std::string emptyDay = Hex(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 13));
    auto bag = ComPtr<RefusingBag>::Adopt(new RefusingBag(0, S_OK));
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(Hex(control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(bag.Get(), TRUE, TRUE)), emptyDay);
    EXPECT_EQ(ErrorDescription(), "Type mismatch");
    EXPECT_EQ(bag->keys.size(), static_cast<size_t>(0));

    ComPtr<IStream> stream = NewStream();
    auto persist = control.As<IPersistStreamInit>(IID_IPersistStreamInit);
    EXPECT_EQ(Hex(persist->Save(stream.Get(), TRUE)), emptyDay);
    EXPECT_EQ(BytesOf(*stream.Get()).size(), static_cast<size_t>(0));
    EXPECT_EQ(Hex(persist->IsDirty()), Hex(S_OK));
    ULARGE_INTEGER max{};
    EXPECT_EQ(Hex(persist->GetSizeMax(&max)), emptyDay);

    EXPECT_EQ(Hex(inStorage->Save(storage.Get(), TRUE)), emptyDay);
    EXPECT_OK(inStorage->SaveCompleted(nullptr));
    EXPECT_EQ(Hex(persist->IsDirty()), Hex(S_OK));
    ComPtr<IUnknown> copy = NewControl();
    EXPECT_OK(copy.As<IPersistStorage>(IID_IPersistStorage)->Load(storage.Get()));
    EXPECT_EQ(StreamFormOf(*copy.Get()), before);
    EXPECT_OK(copy.As<IPersistStorage>(IID_IPersistStorage)->HandsOffStorage());

    // A year box holding "0012" shows no date, and its number would read back as 2012.
    SetWindowTextW(day, L"15");
    SetWindowTextW(year, L"0012");
    auto refused = ComPtr<RefusingBag>::Adopt(new RefusingBag(0, S_OK));
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(Hex(control.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(refused.Get(), TRUE, TRUE)),
              Hex(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 380)));
    EXPECT_EQ(ErrorDescription(), "Invalid property value");
    EXPECT_EQ(refused->keys.size(), static_cast<size_t>(0));

    control.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE);
    control.As<IOleObject>(IID_IOleObject)->SetClientSite(nullptr);
}

// Every setting away from its first value, so that a lost one shows.
void ChangeEverySetting(IUnknown& control) {
    auto put = [&control](const char* member, VARIANT value) {
        std::fprintf(stderr, "  %s\n", member);
        EXPECT_OK(Put(control, member, value));
        VariantClear(&value);
    };
    put("DigitosDiaMes", Long(2));
    put("DigitosAño", Long(2));
    put("Separador", Text("-"));
    put("Formato", Long(1));
    put("Text", Text("03-15-21"));
    put("BorderStyle", Long(0));
    put("Alignment", Long(2));
    put("ForeColor", Long(0x0000FF));
    put("Locked", Bool(true));
    put("BackColor", Long(0x00FFFF));
    put("SelFocus", Bool(false));
    put("AlignmentV", Long(1));
    put("AutoSize", Bool(true));
    put("Appearance", Long(0));
    put("Enabled", Bool(false));
    auto font = ComPtr<IUnknown>::Share(&control).As<IDispatch>(IID_IDispatch);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT current;
    VariantInit(&current);
    EXPECT_OK(font->Invoke(IdOf(*font.Get(), "Font"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                           &current, nullptr, nullptr));
    if (V_VT(&current) == VT_DISPATCH && V_DISPATCH(&current) != nullptr) {
        if (auto standard = ComPtr<IDispatch>::Share(V_DISPATCH(&current)).As<IFont>(IID_IFont)) {
            EXPECT_OK(standard->put_Bold(TRUE));
            CY size{};
            size.int64 = 120000;
            EXPECT_OK(standard->put_Size(size));
        }
        VariantClear(&current);
    }
}

void StreamRoundTrip() {
    std::fprintf(stderr, "stream round trip\n");
    ComPtr<IUnknown> source = NewControl();
    const std::string fresh = StreamFormOf(*source.Get());
    ChangeEverySetting(*source.Get());
    const std::string saved = StreamFormOf(*source.Get());
    EXPECT_TRUE(saved != fresh);

    ComPtr<IUnknown> copy = NewControl();
    auto persist = copy.As<IPersistStreamInit>(IID_IPersistStreamInit);
    EXPECT_OK(persist->InitNew());
    ComPtr<IStream> stream = StreamOf(saved);
    EXPECT_OK(persist->Load(stream.Get()));
    const std::string restored = StreamFormOf(*copy.Get());
    EXPECT_EQ(restored, saved);
    EXPECT_EQ(TextOf(*copy.Get()), TextOf(*source.Get()));
    // A container sizes its stream by what the control says it needs.
    ULARGE_INTEGER max{};
    EXPECT_OK(persist->GetSizeMax(&max));
    EXPECT_EQ(static_cast<size_t>(max.QuadPart), saved.size());
}

void StorageRoundTrip() {
    std::fprintf(stderr, "storage round trip\n");
    ComPtr<IUnknown> source = NewControl();
    ChangeEverySetting(*source.Get());
    const std::string saved = StreamFormOf(*source.Get());

    ComPtr<ILockBytes> bytes;
    EXPECT_OK(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()));
    ComPtr<IStorage> storage;
    EXPECT_OK(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.Out()));
    auto writer = source.As<IPersistStorage>(IID_IPersistStorage);
    EXPECT_TRUE(writer);
    if (!writer || !storage) return;
    EXPECT_EQ(Hex(writer->Save(nullptr, FALSE)), Hex(E_POINTER));
    EXPECT_OK(writer->Save(storage.Get(), FALSE));
    EXPECT_OK(writer->SaveCompleted(nullptr));
    EXPECT_EQ(Hex(writer->IsDirty()), Hex(S_FALSE));
    EXPECT_OK(writer->HandsOffStorage());
    EXPECT_OK(storage->Commit(STGC_DEFAULT));

    ComPtr<IStream> contents;
    EXPECT_OK(storage->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Out()));
    if (contents) {
        std::string stored(saved.size() + 8, '\0');
        ULONG read = 0;
        contents->Read(stored.data(), static_cast<ULONG>(stored.size()), &read);
        stored.resize(read);
        EXPECT_EQ(stored, saved);
        contents.Reset();
    }

    ComPtr<IUnknown> copy = NewControl();
    auto reader = copy.As<IPersistStorage>(IID_IPersistStorage);
    EXPECT_EQ(Hex(reader->Load(nullptr)), Hex(E_POINTER));
    EXPECT_OK(reader->Load(storage.Get()));
    EXPECT_EQ(StreamFormOf(*copy.Get()), saved);
    EXPECT_OK(reader->HandsOffStorage());

    // A new storage gets the control's first settings; one without "Contents" is refused.
    ComPtr<IStorage> empty;
    EXPECT_OK(
        StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, empty.Out()));
    ComPtr<IUnknown> blank = NewControl();
    const std::string first = StreamFormOf(*blank.Get());
    EXPECT_TRUE(FAILED(reader->Load(empty.Get())));
    EXPECT_EQ(StreamFormOf(*copy.Get()), saved);
    EXPECT_OK(reader->InitNew(empty.Get()));
    EXPECT_EQ(StreamFormOf(*copy.Get()), first);
}

void AfterClose() {
    for (bool windowed : {false, true}) {
        std::fprintf(stderr, "after Close%s\n", windowed ? ", in place" : "");
        ComPtr<IUnknown> control = NewControl();
        auto object = control.As<IOleObject>(IID_IOleObject);
        ComPtr<IOleClientSite> site = NewSite();
        if (windowed) {
            EXPECT_OK(object->SetClientSite(site.Get()));
            EXPECT_OK(Activate(*control.Get(), site.Get()));
        }
        EXPECT_OK(object->Close(OLECLOSE_SAVEIFDIRTY));
        EXPECT_OK(object->Close(OLECLOSE_NOSAVE));
        EXPECT_TRUE(FAILED(Activate(*control.Get(), site.Get())));
        EXPECT_TRUE(FAILED(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site.Get(), 0, frameWindow, &kPlace)));
        HWND surface = nullptr;
        EXPECT_TRUE(FAILED(control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->GetWindow(&surface)));
        EXPECT_OK(control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->InPlaceDeactivate());
        EXPECT_OK(control.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->SetObjectRects(&kPlace, &kPlace));
        SIZEL extent{};
        EXPECT_OK(object->GetExtent(DVASPECT_CONTENT, &extent));
        HDC dc = GetDC(frameWindow);
        const RECTL bounds{0, 0, 100, 40};
        control.As<IViewObject2>(IID_IViewObject2)
            ->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
        ReleaseDC(frameWindow, dc);
        ExpectUsable(*control.Get(), "Close");
        std::string form = StreamFormOf(*control.Get());
        ComPtr<IStream> stream = StreamOf(form);
        EXPECT_OK(control.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(stream.Get()));
        EXPECT_OK(object->SetClientSite(nullptr));
    }
}

void Run() {
    NullSite();
    WrongTypes();
    BrokenStreams();
    StreamRoundTrip();
    StorageRoundTrip();
    RefusedSaves();
    SavesTheHandlerRefuses();
    AfterClose();
}

}  // namespace
}  // namespace tarvik::wintest

int main() {
    return tarvik::wintest::RunInFrame(L"TarvikFaultContainer", L"Tarvik fault container", tarvik::wintest::frameWindow,
                                       tarvik::wintest::Run);
}
