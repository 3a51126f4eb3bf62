#pragma once
// Late-bound access to a control through its dispatch interface: members by
// identifier or by name, with Variant arguments, as a host language calls them.
// Errors are those a dispatch interface reports: 438 for an unknown member or a
// write to a read-only one, 450 for a wrong number of arguments, 13 for an
// argument of the wrong type, and the control's own errors as they leave it.
#include <cstdint>
#include <span>
#include <string_view>

#include <tarvik/platform/variant.hpp>
#include <tarvik/server/type_library.hpp>

namespace tarvik {
class Tarvik;
}

namespace tarvik::server {

// The identifier of a member named case-insensitively; error 438 when there is none.
int32_t IdOfName(std::string_view name);

// Invokes a member. `args` are the caller's variables, passed by reference: the
// control never changes them. A missing optional argument is Variant::Missing().
Variant Invoke(Tarvik& control, int32_t dispid, InvokeKind kind, std::span<Variant> args);

inline Variant GetProperty(Tarvik& control, std::string_view name) {
    return Invoke(control, IdOfName(name), InvokeKind::PropertyGet, {});
}
inline void PutProperty(Tarvik& control, std::string_view name, Variant value) {
    Invoke(control, IdOfName(name), InvokeKind::PropertyPut, std::span<Variant>(&value, 1));
}
inline Variant CallMethod(Tarvik& control, std::string_view name, std::span<Variant> args) {
    return Invoke(control, IdOfName(name), InvokeKind::Method, args);
}

}  // namespace tarvik::server
