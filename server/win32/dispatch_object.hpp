#pragma once
// A caller's IDispatch as one of the control's late-bound objects (a menu, a font
// of the host's), its members reached by name.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/platform/variant.hpp>
#include "com_ptr.hpp"

namespace tarvik::win32 {

class DispatchObject final : public Object {
public:
    explicit DispatchObject(ComPtr<IDispatch> dispatch) : dispatch_(std::move(dispatch)) {}

    std::string_view TypeName() const override { return "Object"; }
    Variant Get(std::string_view member) override;
    void Let(std::string_view member, const Variant& value) override;
    Variant Call(std::string_view member, std::span<const Variant> args) override;
    Variant DefaultValue() override;

    IDispatch* Dispatch() const noexcept { return dispatch_.Get(); }

private:
    DISPID IdOf(std::string_view member);
    Variant Invoke(DISPID id, WORD flags, std::span<const Variant> args);

    ComPtr<IDispatch> dispatch_;
};

}  // namespace tarvik::win32
