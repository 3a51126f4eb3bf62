#pragma once
// What the container wraps around one control: its extender and the extender's data binding.
#include <memory>
#include <span>
#include <string_view>

#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::headless::detail {

class DataBindingObject final : public Object {
public:
    explicit DataBindingObject(HeadlessSite::Impl& site) : site_(&site) {}
    std::string_view TypeName() const override { return "DataBinding"; }
    Variant Get(std::string_view member) override;
    void Let(std::string_view member, const Variant& value) override;
    void Detach() noexcept { site_ = nullptr; }

private:
    HeadlessSite::Impl& Site() const;

    HeadlessSite::Impl* site_;  // null once the site is gone
    bool dataChanged_ = false;
};

// The container's wrapper around one control: its name and its one data binding.
class ExtenderObject final : public Object {
public:
    explicit ExtenderObject(HeadlessSite::Impl& site)
        : site_(&site), binding_(std::make_shared<DataBindingObject>(site)) {}
    std::string_view TypeName() const override { return "Extender"; }
    Variant Get(std::string_view member) override;
    Variant Call(std::string_view member, std::span<const Variant> args) override;
    void Detach() noexcept;

private:
    HeadlessSite::Impl& Site() const;

    HeadlessSite::Impl* site_;  // null once the site is gone
    std::shared_ptr<DataBindingObject> binding_;
};

}  // namespace tarvik::headless::detail
