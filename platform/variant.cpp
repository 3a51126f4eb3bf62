#include <tarvik/platform/variant.hpp>

#include <tarvik/platform/error.hpp>

namespace tarvik {

Variant Object::Get(std::string_view) { Raise(kObjectDoesNotSupport); }
void Object::Let(std::string_view, const Variant&) { Raise(kObjectDoesNotSupport); }
Variant Object::Call(std::string_view, std::span<const Variant>) { Raise(kObjectDoesNotSupport); }
Variant Object::DefaultValue() { Raise(kObjectDoesNotSupport); }

const char* TypeNameOf(Variant::Type type) noexcept {
    switch (type) {
    case Variant::Type::Empty: return "Empty";
    case Variant::Type::Missing: return "Error";
    case Variant::Type::Null: return "Null";
    case Variant::Type::Boolean: return "Boolean";
    case Variant::Type::I2: return "Integer";
    case Variant::Type::I4: return "Long";
    case Variant::Type::R4: return "Single";
    case Variant::Type::R8: return "Double";
    case Variant::Type::Date: return "Date";
    case Variant::Type::Text: return "String";
    case Variant::Type::Object: return "Object";
    }
    return "";
}

}  // namespace tarvik
