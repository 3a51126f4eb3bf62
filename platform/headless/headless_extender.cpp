// What the container adds around a control: the form's Controls by name, the
// extender and its one data binding.
#include "headless_extender.hpp"
#include "headless_container.hpp"

#include <tarvik/platform/conversions.hpp>
#include "headless_site_impl.hpp"

namespace tarvik::headless::detail {
namespace {

// Every run-mode Text read comes through here, with the names spelt as declared:
// the exact match spares the folding compare.
bool Named(std::string_view member, std::string_view name) noexcept {
    return member == name || conv::NamesEqual(member, name);
}

}  // namespace

Variant ContainerObject::Call(std::string_view member, std::span<const Variant> args) {
    if (!Named(member, "Controls")) Raise(kObjectDoesNotSupport);
    if (site_.brokenExtender) throw *site_.brokenExtender;
    if (args.size() != 1) Raise(kInvalidProcedureCall);
    // A text is compared where it stands, so that a long name is not copied.
    std::string converted;
    const std::string* name = args[0].text();
    if (name == nullptr) {
        converted = conv::ToText(args[0]);
        name = &converted;
    }
    // A control nearly always asks for its own extender.
    if (Named(site_.name, *name)) return Variant(ObjectRef(site_.extender));
    if (HeadlessSite* site = site_.form.Find(*name)) return Variant(ObjectRef(site->impl().extender));
    Raise(kInvalidProcedureCall);
}

HeadlessSite::Impl& ExtenderObject::Site() const {
    if (!site_) Raise(kInvalidProcedureCall);
    return *site_;
}

Variant ExtenderObject::Get(std::string_view member) {
    if (!Named(member, "Name")) Raise(kObjectDoesNotSupport);
    return Variant(Site().name);
}

Variant ExtenderObject::Call(std::string_view member, std::span<const Variant> args) {
    if (Named(member, "Name") && args.empty()) return Get(member);
    if (!Named(member, "DataBindings")) Raise(kObjectDoesNotSupport);
    Site();
    if (args.size() != 1 || conv::ToI4(args[0]) != 0) Raise(kInvalidProcedureCall);
    return Variant(ObjectRef(binding_));
}

void ExtenderObject::Detach() noexcept {
    site_ = nullptr;
    binding_->Detach();
}

HeadlessSite::Impl& DataBindingObject::Site() const {
    if (!site_) Raise(kInvalidProcedureCall);
    return *site_;
}

Variant DataBindingObject::Get(std::string_view member) {
    if (Named(member, "DataChanged")) return Variant(dataChanged_);
    if (Named(member, "PropertyName")) return Variant("Text");
    Raise(kObjectDoesNotSupport);
}

void DataBindingObject::Let(std::string_view member, const Variant& value) {
    if (!Named(member, "DataChanged")) Raise(kObjectDoesNotSupport);
    HeadlessSite::Impl& site = Site();
    dataChanged_ = conv::ToBoolean(value) != kFalse;
    // Every True counts, also when the flag is already set.
    if (dataChanged_) site.Watcher().OnDataChanged(site.name);
}

}  // namespace tarvik::headless::detail
