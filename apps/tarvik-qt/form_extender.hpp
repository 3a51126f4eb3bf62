#pragma once
// What the scripted host's form wraps around one control: its extender (the
// control's name) and the extender's one data binding, whose DataChanged the host
// reports.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <tarvik/platform/variant.hpp>

namespace tarvik::qthost {

class DataBinding final : public Object {
public:
    explicit DataBinding(std::function<void()> changed) : changed_(std::move(changed)) {}
    std::string_view TypeName() const override { return "DataBinding"; }
    Variant Get(std::string_view member) override;
    void Let(std::string_view member, const Variant& value) override;

private:
    std::function<void()> changed_;
    bool dataChanged_ = false;
};

class FormExtender final : public Object {
public:
    FormExtender(std::string name, std::function<void()> dataChanged)
        : name_(std::move(name)), binding_(std::make_shared<DataBinding>(std::move(dataChanged))) {}
    std::string_view TypeName() const override { return "Extender"; }
    Variant Get(std::string_view member) override;
    Variant Call(std::string_view member, std::span<const Variant> args) override;

private:
    std::string name_;
    std::shared_ptr<DataBinding> binding_;
};

}  // namespace tarvik::qthost
