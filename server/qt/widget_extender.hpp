#pragma once
// What the widget's container is to the control: its extender, with the control's name
// and its one data binding, whose DataChanged every run-mode Text read sets. A widget
// with none would make each of those reads fail its look-up with an error, thrown and
// caught inside the read.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <tarvik/platform/variant.hpp>

namespace tarvik::qt {

class WidgetExtender final : public Object {
public:
    // `name` gives the control's name when asked; `dataChanged` hears each notice.
    WidgetExtender(std::function<std::string()> name, std::function<void()> dataChanged);

    std::string_view TypeName() const override { return "Extender"; }
    Variant Get(std::string_view member) override;
    Variant Call(std::string_view member, std::span<const Variant> args) override;

private:
    std::function<std::string()> name_;
    ObjectRef binding_;
};

}  // namespace tarvik::qt
