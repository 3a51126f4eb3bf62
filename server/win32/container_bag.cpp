#include "server/win32/container_bag.hpp"

#include <olectl.h>

#include <array>
#include <cmath>

#include "platform/conversions.hpp"
#include "platform/error.hpp"
#include "server/win32/dispatch_object.hpp"
#include "server/win32/variant_bridge.hpp"
#include "server/win32/wide_text.hpp"

namespace tarvik::win32 {
namespace {

constexpr std::array<std::string_view, 6> kFontMembers = {"Name", "Size", "Bold", "Italic", "Underline",
                                                          "Strikethrough"};

class VariantHolder {
public:
    VariantHolder() noexcept { VariantInit(&value); }
    ~VariantHolder() { VariantClear(&value); }
    VariantHolder(const VariantHolder&) = delete;
    VariantHolder& operator=(const VariantHolder&) = delete;
    VARIANT value;
};

}  // namespace

ComPtr<IDispatch> StandardFont(const Font& font) {
    const FontDescription& d = font.Description();
    const std::wstring name = Widened(d.name);
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = const_cast<LPOLESTR>(name.c_str());
    desc.cySize.int64 = static_cast<LONGLONG>(std::llround(d.size * 10000.0));
    desc.sWeight = static_cast<SHORT>(d.bold ? FW_BOLD : FW_NORMAL);
    desc.sCharset = DEFAULT_CHARSET;
    desc.fItalic = d.italic;
    desc.fUnderline = d.underline;
    desc.fStrikethrough = d.strikethrough;
    ComPtr<IDispatch> out;
    if (FAILED(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(out.Out())))) Raise(7);
    return out;
}

FontRef FontFromDispatch(IDispatch& font) {
    DispatchObject source(ComPtr<IDispatch>::Share(&font));
    const FontRef copy = MakeFont();
    for (const std::string_view member : kFontMembers) copy->Let(member, source.Get(member));
    return copy;
}

namespace {

// Whether the control can take the value where it expects one like the default;
// a container's bag may hold anything under any key.
bool Fits(const Variant& value, const Variant& defaultValue) {
    if (value.IsEmpty() || value.IsMissing()) return false;
    const ObjectRef* object = value.object();
    if (defaultValue.object() != nullptr)
        return object != nullptr && std::dynamic_pointer_cast<Font>(*object) != nullptr;
    if (object != nullptr) return false;
    if (value.text() == nullptr || !defaultValue.IsNumeric()) return true;
    try {
        if (defaultValue.type() == Variant::Type::Boolean) conv::ToBoolean(value);
        else conv::ToDouble(value);
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

Variant ContainerBag::BagValue(std::string_view key, const Variant& defaultValue) {
    VariantHolder read;
    const std::wstring name = Widened(key);
    if (FAILED(bag_.Read(name.c_str(), &read.value, log_))) return defaultValue;
    if (V_VT(&read.value) == VT_DISPATCH || V_VT(&read.value) == VT_UNKNOWN) {
        ComPtr<IDispatch> object;
        if (V_UNKNOWN(&read.value) != nullptr)
            V_UNKNOWN(&read.value)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object.Out()));
        if (!object) Raise(kTypeMismatch);
        if (ComPtr<IDispatch> font = object.As<IDispatch>(IID_IFontDisp)) return Variant(ObjectRef(FontFromDispatch(*font.Get())));
        return Variant(FromDispatch(object.Get()));
    }
    return FromVariant(read.value);
}

// A value of the wrong kind is reported to the container's log and read as the
// default, so that one bad key does not leave the rest of the settings unread.
Variant ContainerBag::ReadProperty(std::string_view key, const Variant& defaultValue) {
    try {
        Variant value = BagValue(key, defaultValue);
        if (Fits(value, defaultValue)) return value;
    } catch (const Error&) {
    }
    if (log_ != nullptr) {
        EXCEPINFO problem{};
        problem.scode = DISP_E_TYPEMISMATCH;
        const std::wstring name = Widened(key);
        log_->AddError(name.c_str(), &problem);
    }
    return defaultValue;
}

// Every key is written, the defaults too: the bag then holds every setting.
void ContainerBag::WriteProperty(std::string_view key, const Variant& value, const Variant&) {
    VariantHolder written;
    const ObjectRef* object = value.object();
    if (object != nullptr && *object != nullptr && std::dynamic_pointer_cast<Font>(*object)) {
        V_VT(&written.value) = VT_DISPATCH;
        V_DISPATCH(&written.value) = StandardFont(*std::dynamic_pointer_cast<Font>(*object)).Detach();
    } else {
        ToVariant(value, &written.value);
    }
    const std::wstring name = Widened(key);
    const HRESULT hr = bag_.Write(name.c_str(), &written.value);
    if (FAILED(hr)) throw Error(kInvalidProcedureCall, "The container's property bag refused " + std::string(key));
}

}  // namespace tarvik::win32
