#include "qt_container_object.hpp"

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include "qt_site_impl.hpp"

namespace tarvik::qt::detail {

Variant ContainerObject::Call(std::string_view member, std::span<const Variant> args) {
    if (!conv::NamesEqual(member, "Controls")) Raise(kObjectDoesNotSupport);
    if (args.size() != 1) Raise(kInvalidProcedureCall);
    if (!conv::NamesEqual(conv::ToText(args[0]), site_.host.AmbientDisplayName())) Raise(kInvalidProcedureCall);
    ObjectRef extender = site_.host.Extender();
    if (!extender) Raise(kObjectDoesNotSupport);
    return Variant(std::move(extender));
}

}  // namespace tarvik::qt::detail
