#pragma once
// What a framework reports of a control to whoever hosts it when no container
// answers for it: property and data-binding notices, message boxes, modal forms,
// pop-up menus and errors that left a handler; and the sinks that receive the
// control's events.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/form.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::platform {

// Everything the control does to the outside world, as a host sees it.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnPropertyChanged(std::string_view /*control*/, std::string_view /*property*/) {}
    virtual void OnDataChanged(std::string_view /*control*/) {}
    // A message box; returns when the user has closed it (headless: at once).
    virtual void OnMsgBox(std::string_view /*control*/, std::string_view /*text*/) {}
    virtual void OnFormShown(const Form& /*form*/) {}
    virtual void OnFormClosed(const Form& /*form*/) {}
    // An error left one of the control's event handlers; the framework goes on.
    virtual void OnUnhandled(std::string_view /*control*/, std::string_view /*handler*/, const Error& /*e*/) {}
    // The surface's PopupMenu, its arguments as the control passed them (a left-out one is Missing).
    virtual void OnPopupMenu(std::string_view /*control*/, const Variant& /*menu*/, const Variant& /*flags*/,
                             const Variant& /*x*/, const Variant& /*y*/, const Variant& /*defaultMenu*/) {}
    // A modal form is shown: drive it (press keys, click) until it unloads. The
    // default answers at once with the default button.
    virtual void RunModal(Form& form) { form.KeyPress(keys::kEnter); }
};

// Receives the control's events, as an event interface would; args by reference.
using EventSink = std::function<void(EventId id, std::span<int16_t> args)>;

}  // namespace tarvik::platform
