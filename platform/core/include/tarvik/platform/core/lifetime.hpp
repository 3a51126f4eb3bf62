#pragma once
// The container's calls into the control's lifetime, which every back-end's
// site answers alike: each runs one or two of the control's handlers, and is
// refused with error 5 before the control is built. `run(handlerName, call)`
// runs one handler behind the back-end's barrier.
#include <string_view>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// Initialize, then InitProperties.
template <class Run>
void InitNew(const ControlHandlers* handlers, Run&& run) {
    if (!handlers) Raise(kInvalidProcedureCall);
    run(std::string_view("UserControl_Initialize"), [](ControlHandlers& h) { h.UserControl_Initialize(); });
    run(std::string_view("UserControl_InitProperties"), [](ControlHandlers& h) { h.UserControl_InitProperties(); });
}

// Initialize, then ReadProperties.
template <class Run>
void Load(const ControlHandlers* handlers, PropertyBag& bag, Run&& run) {
    if (!handlers) Raise(kInvalidProcedureCall);
    run(std::string_view("UserControl_Initialize"), [](ControlHandlers& h) { h.UserControl_Initialize(); });
    run(std::string_view("UserControl_ReadProperties"),
        [&bag](ControlHandlers& h) { h.UserControl_ReadProperties(bag); });
}

// WriteProperties.
template <class Run>
void Save(const ControlHandlers* handlers, PropertyBag& bag, Run&& run) {
    if (!handlers) Raise(kInvalidProcedureCall);
    run(std::string_view("UserControl_WriteProperties"),
        [&bag](ControlHandlers& h) { h.UserControl_WriteProperties(bag); });
}

}  // namespace tarvik::platform::core
