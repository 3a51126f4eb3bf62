/*
 * Serves a control's host-side members by name, compared through NamesEqual: FormExtender gives
 * the name and hands out the DataBinding, which keeps the changed flag and notifies through
 * changed_. Unsupported names raise an error.
 */
#include "form_extender.hpp"

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::qthost {

Variant DataBinding::Get(std::string_view member) {
    if (conv::NamesEqual(member, "DataChanged")) return Variant(dataChanged_);
    if (conv::NamesEqual(member, "PropertyName")) return Variant("Text");
    Raise(kObjectDoesNotSupport);
}

// Every True counts, also when the flag is already set.
void DataBinding::Let(std::string_view member, const Variant& value) {
    if (!conv::NamesEqual(member, "DataChanged")) Raise(kObjectDoesNotSupport);
    // Stored before the callback, which therefore sees the new state; setting False clears the
    // flag without a notification.
    dataChanged_ = conv::ToBoolean(value) != kFalse;
    if (dataChanged_) changed_();
}

Variant FormExtender::Get(std::string_view member) {
    if (!conv::NamesEqual(member, "Name")) Raise(kObjectDoesNotSupport);
    return Variant(name_);
}

Variant FormExtender::Call(std::string_view member, std::span<const Variant> args) {
    if (conv::NamesEqual(member, "Name") && args.empty()) return Get(member);
    if (!conv::NamesEqual(member, "DataBindings")) Raise(kObjectDoesNotSupport);
    // The count is tested first, so args[0] is read only when it exists. DataBindings(0) passes;
    // DataBindings(1) raises.
    if (args.size() != 1 || conv::ToI4(args[0]) != 0) Raise(kInvalidProcedureCall);
    return Variant(ObjectRef(binding_));
}

}  // namespace tarvik::qthost
