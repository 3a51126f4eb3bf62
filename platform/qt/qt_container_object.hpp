#pragma once
#include <span>
#include <string_view>

#include <tarvik/platform/qt/qt_site.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::qt::detail {

// The surface's Parent: its "Controls" by the control's name gives the container's extender.
class ContainerObject final : public Object {
public:
    explicit ContainerObject(QtSite::Impl& site) : site_(site) {}
    std::string_view TypeName() const override { return "Form"; }
    Variant Call(std::string_view member, std::span<const Variant> args) override;

private:
    QtSite::Impl& site_;
};

}  // namespace tarvik::qt::detail
