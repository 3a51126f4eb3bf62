#pragma once
// The container's property bag as the control's: values cross as VARIANTs, a
// font as a standard font object.
#include <windows.h>
#include <ocidl.h>

#include <string>

#include <tarvik/platform/framework.hpp>
#include "com_ptr.hpp"

namespace tarvik::win32 {

class ContainerBag final : public platform::PropertyBag {
public:
    ContainerBag(IPropertyBag& bag, IErrorLog* log) noexcept : bag_(bag), log_(log) {}
    // A key the bag lacks or cannot read gives the default; any value it holds is
    // given as it is (error 13 for one that is no value at all).
    Variant ReadProperty(std::string_view key, const Variant& defaultValue) override;
    void WriteProperty(std::string_view key, const Variant& value, const Variant& defaultValue) override;
    // One key into the container's bag; what the bag answered.
    HRESULT Put(std::string_view key, const Variant& value);

    // A load stopped at the key read last: the container's error log, if any, hears of it.
    void NoteFailure(HRESULT code) noexcept;

private:
    Variant BagValue(std::string_view key, const Variant& defaultValue);

    IPropertyBag& bag_;
    IErrorLog* log_;
    std::string lastKey_;
};

// A font object of the system's (IFontDisp), made from the control's font.
ComPtr<IDispatch> StandardFont(const Font& font);
// The control's font from any font object that answers by name.
FontRef FontFromDispatch(IDispatch& font);

}  // namespace tarvik::win32
