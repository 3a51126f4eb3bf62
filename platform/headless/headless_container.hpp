#pragma once
#include <span>
#include <string_view>

#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::headless::detail {

// The form as the control's container: its "Controls" by name gives an extender.
class ContainerObject final : public Object {
public:
    explicit ContainerObject(HeadlessSite::Impl& site) : site_(site) {}
    std::string_view TypeName() const override { return "Form"; }
    Variant Call(std::string_view member, std::span<const Variant> args) override;

private:
    HeadlessSite::Impl& site_;
};

}  // namespace tarvik::headless::detail
