#include "container_bag.hpp"

#include <olectl.h>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/com/system_font.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include "dispatch_object.hpp"
#include "variant_bridge.hpp"

namespace tarvik::win32 {

FontRef FontFromDispatch(IDispatch& font) {
    DispatchObject source(com::ComPtr<IDispatch>::Share(&font));
    return com::FontFromMembers([&source](std::string_view member) { return source.Get(member); });
}

Variant ContainerBag::BagValue(std::string_view key, const Variant& defaultValue) {
    com::OwnedVariant read;
    const std::wstring name = com::Widened(key);
    if (FAILED(bag_.Read(name.c_str(), read.Get(), log_))) return defaultValue;
    if (V_VT(read.Get()) == VT_DISPATCH || V_VT(read.Get()) == VT_UNKNOWN) {
        if (V_UNKNOWN(read.Get()) == nullptr) return Variant(ObjectRef());
        com::ComPtr<IDispatch> object;
        V_UNKNOWN(read.Get())->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out()));
        if (!object) Raise(kTypeMismatch);
        if (com::ComPtr<IDispatch> font = object.As<IDispatch>(IID_IFontDisp))
            return Variant(ObjectRef(FontFromDispatch(*font.Get())));
        return Variant(FromDispatch(object.Get()));
    }
    // An error value is no setting, not even a left-out one.
    if (V_VT(read.Get()) == VT_ERROR) Raise(kTypeMismatch);
    return FromVariant(*read.Get());
}

// The value as the bag holds it: the control's own conversion decides whether it
// can take it, and the load stops at a key it cannot, as on every other load path.
Variant ContainerBag::ReadProperty(std::string_view key, const Variant& defaultValue) {
    lastKey_ = std::string(key);
    return BagValue(key, defaultValue);
}

void ContainerBag::NoteFailure(HRESULT code) noexcept {
    if (log_ == nullptr || lastKey_.empty()) return;
    try {
        EXCEPINFO problem{};
        problem.scode = code;
        const std::wstring name = com::Widened(lastKey_);
        log_->AddError(name.c_str(), &problem);
    } catch (...) {
        // The load's own result still tells the container.
    }
}

// Every key is written, the defaults too: the bag then holds every setting.
void ContainerBag::WriteProperty(std::string_view key, const Variant& value, const Variant&) {
    if (FAILED(Put(key, value)))
        throw Error(kInvalidProcedureCall, "The container's property bag refused " + std::string(key));
}

HRESULT ContainerBag::Put(std::string_view key, const Variant& value) {
    com::OwnedVariant written;
    const ObjectRef* object = value.object();
    if (object != nullptr && *object != nullptr && std::dynamic_pointer_cast<Font>(*object)) {
        com::ComPtr<IDispatch> font = com::NewSystemFont(std::dynamic_pointer_cast<Font>(*object)->Description());
        if (!font) Raise(7);
        V_VT(written.Get()) = VT_DISPATCH;
        V_DISPATCH(written.Get()) = font.Detach();
    } else {
        ToVariant(value, written.Get());
    }
    const std::wstring name = com::Widened(key);
    return bag_.Write(name.c_str(), written.Get());
}

}  // namespace tarvik::win32
