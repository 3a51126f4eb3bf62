#include "variant_bridge.hpp"

#include <tarvik/com/variant_conversion.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/server/guids.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "dispatch_object.hpp"
#include "object_dispatch.hpp"

namespace tarvik::win32 {

namespace {

class ServerObjects final : public com::ObjectCrossing {
public:
    Variant FromDispatch(IDispatch& object) const override { return Variant(win32::FromDispatch(&object)); }
    com::ComPtr<IDispatch> ToDispatch(const ObjectRef& object) const override { return win32::ToDispatch(object); }
};

const ServerObjects kServerObjects;

}  // namespace

ObjectRef FromDispatch(IDispatch* dispatch) {
    if (dispatch == nullptr) return nullptr;
    if (ObjectRef ours = WrappedObject(dispatch)) return ours;
    return std::make_shared<DispatchObject>(com::ComPtr<IDispatch>::Share(dispatch));
}

com::ComPtr<IDispatch> ToDispatch(const ObjectRef& object) {
    if (object == nullptr) return {};
    if (const auto* theirs = dynamic_cast<const DispatchObject*>(object.get()))
        return com::ComPtr<IDispatch>::Share(theirs->Dispatch());
    // A font answers as the standard font's dispatch interface, which the type library names.
    if (dynamic_cast<const Font*>(object.get()) != nullptr) return NewObjectDispatch(object, ToGuid(server::kFontGuid));
    return NewObjectDispatch(object);
}

Variant FromVariant(const VARIANT& value) { return com::FromVariant(value, kServerObjects); }

void ToVariant(const Variant& value, VARIANT* out) { com::ToVariant(value, out, kServerObjects); }

}  // namespace tarvik::win32
