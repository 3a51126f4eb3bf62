#pragma once
#include <span>
#include <string_view>

#include <tarvik/platform/variant.hpp>
#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32::detail {

// The surface's Parent: its "Controls" by the control's name gives the container's extender.
class ContainerObject final : public Object {
public:
    explicit ContainerObject(WindowSite::Impl& site) : site_(site) {}
    std::string_view TypeName() const override { return "Form"; }
    Variant Call(std::string_view member, std::span<const Variant> args) override;

private:
    WindowSite::Impl& site_;
};

}  // namespace tarvik::win32::detail
