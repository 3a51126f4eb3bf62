#pragma once
// The surface's Parent as a back-end hands it to the control: the container's one
// member, "Controls", called with the control's own name, gives the control's
// extender. `Host` is the embedding side of the back-end, which knows the name and
// the extender (AmbientDisplayName, Extender).
#include <span>
#include <string_view>
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::platform::core {

template <class Host>
class ContainerObject final : public Object {
public:
    explicit ContainerObject(Host& host) noexcept : host_(host) {}
    std::string_view TypeName() const override { return "Form"; }
    Variant Call(std::string_view member, std::span<const Variant> args) override {
        if (!conv::NamesEqual(member, "Controls")) Raise(kObjectDoesNotSupport);
        if (args.size() != 1) Raise(kInvalidProcedureCall);
        if (!conv::NamesEqual(conv::ToText(args[0]), host_.AmbientDisplayName())) Raise(kInvalidProcedureCall);
        ObjectRef extender = host_.Extender();
        if (!extender) Raise(kObjectDoesNotSupport);
        return Variant(std::move(extender));
    }

private:
    Host& host_;
};

}  // namespace tarvik::platform::core
