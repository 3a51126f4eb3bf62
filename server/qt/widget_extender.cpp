#include "widget_extender.hpp"

#include <memory>
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::qt {

namespace {

// The control spells the members as declared: the exact match spares the folding compare.
bool Named(std::string_view member, std::string_view name) noexcept {
    return member == name || conv::NamesEqual(member, name);
}

class DataBinding final : public Object {
public:
    explicit DataBinding(std::function<void()> dataChanged) : dataChanged_(std::move(dataChanged)) {}
    std::string_view TypeName() const override { return "DataBinding"; }
    void Let(std::string_view member, const Variant& value) override {
        if (!Named(member, "DataChanged")) Raise(kObjectDoesNotSupport);
        if (conv::ToBoolean(value) != 0) dataChanged_();
    }

private:
    std::function<void()> dataChanged_;
};

}  // namespace

WidgetExtender::WidgetExtender(std::function<std::string()> name, std::function<void()> dataChanged)
    : name_(std::move(name)), binding_(std::make_shared<DataBinding>(std::move(dataChanged))) {}

Variant WidgetExtender::Get(std::string_view member) {
    if (!Named(member, "Name")) Raise(kObjectDoesNotSupport);
    return Variant(name_());
}

Variant WidgetExtender::Call(std::string_view member, std::span<const Variant> args) {
    if (Named(member, "Name") && args.empty()) return Get(member);
    if (!Named(member, "DataBindings")) Raise(kObjectDoesNotSupport);
    if (args.size() != 1 || conv::ToI4(args[0]) != 0) Raise(kInvalidProcedureCall);
    return Variant(binding_);
}

}  // namespace tarvik::qt
