#include "control_persistence.hpp"

#include <cstdint>
#include <string>

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "container_bag.hpp"
#include "error_barrier.hpp"

namespace tarvik::win32 {
namespace {

// The stream of a structured storage that holds the stream form.
constexpr wchar_t kContents[] = L"Contents";

// A stream of the storage's, made under this name and given the name "Contents"
// only once it holds every byte: a refused write leaves the old contents in place.
constexpr wchar_t kContentsBeingWritten[] = L"Contents being written";

// The stream form: a 32-bit length, then the keys as `KEY = VALUE` lines in UTF-8,
// handed to the stream in one write.
std::string StreamForm(const bag::MemoryBag& bag) {
    const std::string text = bag::BagText(bag);
    const auto size = static_cast<uint32_t>(text.size());
    std::string form(reinterpret_cast<const char*>(&size), sizeof size);
    return form + text;
}

// The stream form as the storage's "Contents", replacing the old one only once it is whole.
HRESULT WriteStream(IStorage& storage, const std::string& form) {
    HRESULT hr = S_OK;
    {
        com::ComPtr<IStream> contents;
        hr = storage.CreateStream(kContentsBeingWritten, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                  contents.Out());
        if (FAILED(hr)) return hr;
        ULONG written = 0;
        hr = contents->Write(form.data(), static_cast<ULONG>(form.size()), &written);
        if (SUCCEEDED(hr) && written != form.size()) hr = STG_E_MEDIUMFULL;
    }
    if (SUCCEEDED(hr)) {
        const HRESULT gone = storage.DestroyElement(kContents);
        if (FAILED(gone) && gone != STG_E_FILENOTFOUND) hr = gone;
    }
    if (SUCCEEDED(hr)) hr = storage.RenameElement(kContentsBeingWritten, kContents);
    if (FAILED(hr)) storage.DestroyElement(kContentsBeingWritten);
    return hr;
}

HRESULT ReadAll(IStream& stream, void* into, ULONG size) {
    ULONG read = 0;
    const HRESULT hr = stream.Read(into, size, &read);
    if (FAILED(hr)) return hr;
    return read == size ? S_OK : STG_E_READFAULT;
}

}  // namespace

// A load that stops at a key it cannot take has made a fresh control all the
// same: its windows take the old ones' place whether or not the load succeeded.
template <class Body>
HRESULT ControlPersistence::Renewing(Body&& body) {
    const com::KeepAlive alive(owner_);
    const unsigned before = holder_.Generation();
    const HRESULT hr = Held(std::forward<Body>(body));
    if (SUCCEEDED(hr)) dirty_ = false;
    if (holder_.Generation() != before && rebuilt_) rebuilt_();
    return hr;
}

// The settings' handlers notify the container and raise events: the object
// outlives whatever the container does from those calls.
template <class Body>
HRESULT ControlPersistence::Held(Body&& body) {
    const com::KeepAlive alive(owner_);
    return Guarded(std::forward<Body>(body));
}

// The load itself goes on as on the other paths: the settings read so far stay, the
// later keys are not read, and the container hears which key it was.
void ControlPersistence::ReadStopped(const Error& error) noexcept {
    if (loading_ != nullptr)
        loading_->NoteFailure(error.Number() < 0 ? static_cast<HRESULT>(error.Number())
                                                 : ControlErrorCode(error.Number()));
}

void ControlPersistence::WriteStopped(const Error& error) noexcept {
    if (saving_ && !writeError_) writeError_.emplace(error);
}

// Every key of the control's, or the error that stopped its write handler, which
// leaves the save as the save's own error.
bag::MemoryBag ControlPersistence::Collected() {
    bag::MemoryBag bag;
    writeError_.reset();
    saving_ = true;
    try {
        holder_.Save(bag);
    } catch (...) {
        saving_ = false;
        throw;
    }
    saving_ = false;
    if (writeError_) {
        const Error error = *writeError_;
        writeError_.reset();
        throw error;
    }
    return bag;
}

// A save that failed leaves the container without the settings: they still need saving.
HRESULT ControlPersistence::Saved(HRESULT hr, bool clearDirty) noexcept {
    saveFailed_ = FAILED(hr);
    if (saveFailed_) dirty_ = true;
    else if (clearDirty) dirty_ = false;
    return hr;
}

HRESULT ControlPersistence::GetClassID(CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    *clsid = ToGuid(server::ControlClass().guid);
    return S_OK;
}

HRESULT ControlPersistence::InitNew() {
    return Renewing([&] {
        holder_.InitNew();
        return S_OK;
    });
}

HRESULT ControlPersistence::Load(IPropertyBag* bag, IErrorLog* log) {
    if (bag == nullptr) return E_POINTER;
    return Renewing([&] {
        ContainerBag settings(*bag, log);
        loading_ = &settings;
        try {
            holder_.Load(settings);
        } catch (...) {
            loading_ = nullptr;
            throw;
        }
        loading_ = nullptr;
        return S_OK;
    });
}

HRESULT ControlPersistence::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (bag == nullptr) return E_POINTER;
    return Saved(Held([&]() -> HRESULT {
                     const bag::MemoryBag collected = Collected();
                     // The keys a bag took before it refused one stay there: a property
                     // bag has no way to take them back. The container hears of the failure.
                     ContainerBag settings(*bag, nullptr);
                     for (const auto& [key, value] : collected.Entries())
                         if (const HRESULT hr = settings.Put(key, value); FAILED(hr))
                             return ReportFailure(hr, "The container's property bag refused " + key);
                     return S_OK;
                 }),
                 clearDirty != FALSE);
}

HRESULT ControlPersistence::Load(LPSTREAM stream) {
    if (stream == nullptr) return E_POINTER;
    return Renewing([&] { return LoadFrom(*stream); });
}

// Everything is read and parsed before the control is touched: a broken stream
// leaves the settings as they were.
HRESULT ControlPersistence::LoadFrom(IStream& stream) {
    uint32_t size = 0;
    HRESULT hr = ReadAll(stream, &size, sizeof size);
    if (FAILED(hr)) return hr;
    if (size > (1u << 20)) return STG_E_INVALIDHEADER;
    std::string text(size, '\0');
    hr = ReadAll(stream, text.data(), size);
    if (FAILED(hr)) return hr;
    bag::MemoryBag bag;
    try {
        bag = bag::ParseBag(text);
    } catch (const bag::BagFormatError&) {
        return STG_E_INVALIDHEADER;
    }
    holder_.Load(bag);
    return S_OK;
}

HRESULT ControlPersistence::Save(LPSTREAM stream, BOOL clearDirty) {
    if (stream == nullptr) return E_POINTER;
    return Saved(Held([&] { return SaveTo(*stream); }), clearDirty != FALSE);
}

HRESULT ControlPersistence::SaveTo(IStream& stream) {
    const std::string form = StreamForm(Collected());
    ULONG written = 0;
    HRESULT hr = stream.Write(form.data(), static_cast<ULONG>(form.size()), &written);
    if (SUCCEEDED(hr) && written != form.size()) hr = STG_E_MEDIUMFULL;
    // What landed before the refusal is shorter than its length says, and a load refuses it.
    return FAILED(hr) ? ReportFailure(hr, "The container's stream refused the control's settings") : S_OK;
}

HRESULT ControlPersistence::GetSizeMax(ULARGE_INTEGER* size) {
    if (size == nullptr) return E_POINTER;
    return Held([&] {
        size->QuadPart = StreamForm(Collected()).size();
        return S_OK;
    });
}

// ---- IPersistStorage

HRESULT ControlPersistence::InitNew(IStorage* storage) {
    if (storage == nullptr) return E_POINTER;
    const HRESULT hr = InitNew();
    if (SUCCEEDED(hr)) storage_ = com::ComPtr<IStorage>::Share(storage);
    return hr;
}

HRESULT ControlPersistence::Load(IStorage* storage) {
    if (storage == nullptr) return E_POINTER;
    com::ComPtr<IStream> contents;
    HRESULT hr = storage->OpenStream(kContents, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contents.Out());
    if (FAILED(hr)) return hr;
    hr = Renewing([&] { return LoadFrom(*contents.Get()); });
    if (SUCCEEDED(hr)) storage_ = com::ComPtr<IStorage>::Share(storage);
    return hr;
}

HRESULT ControlPersistence::Save(IStorage* storage, BOOL) {
    if (storage == nullptr) return E_POINTER;
    return Saved(Held([&]() -> HRESULT {
                     const std::string form = StreamForm(Collected());
                     HRESULT hr = WriteStream(*storage, form);
                     if (FAILED(hr)) return ReportFailure(hr, "The container's storage refused the control's settings");
                     return S_OK;
                 }),
                 false);
}

// The container's save is over: the object is clean, in the storage it is given, if
// any, unless the save itself failed.
HRESULT ControlPersistence::SaveCompleted(IStorage* storage) {
    if (storage != nullptr) storage_ = com::ComPtr<IStorage>::Share(storage);
    if (!saveFailed_) dirty_ = false;
    return S_OK;
}

HRESULT ControlPersistence::HandsOffStorage() {
    storage_.Reset();
    return S_OK;
}

}  // namespace tarvik::win32
