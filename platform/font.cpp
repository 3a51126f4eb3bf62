#include <tarvik/platform/font.hpp>

#include <cmath>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik {
namespace {

bool* StyleFlag(FontDescription& d, std::string_view member) noexcept {
    if (conv::NamesEqual(member, "Bold")) return &d.bold;
    if (conv::NamesEqual(member, "Italic")) return &d.italic;
    if (conv::NamesEqual(member, "Underline")) return &d.underline;
    if (conv::NamesEqual(member, "Strikethrough")) return &d.strikethrough;
    return nullptr;
}

}  // namespace

Variant Font::Get(std::string_view member) {
    if (conv::NamesEqual(member, "Name")) return Variant(desc_.name);
    if (conv::NamesEqual(member, "Size")) return Variant(desc_.size);
    if (const bool* flag = StyleFlag(desc_, member)) return Variant(*flag);
    Raise(kObjectDoesNotSupport);
}

void Font::Let(std::string_view member, const Variant& value) {
    if (conv::NamesEqual(member, "Name")) {
        desc_.name = conv::ToText(value);
        return;
    }
    if (conv::NamesEqual(member, "Size")) {
        // No size of zero or below, none the layout cannot hold: refused before anything changes.
        const double size = conv::ToDouble(value);
        if (!IsFontSize(size)) Raise(kInvalidPropertyValue);
        desc_.size = size;
        return;
    }
    if (bool* flag = StyleFlag(desc_, member)) {
        *flag = conv::ToBoolean(value) != kFalse;
        return;
    }
    Raise(kObjectDoesNotSupport);
}

}  // namespace tarvik
