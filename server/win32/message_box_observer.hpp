#pragma once
// What the framework inside the server shows the user while it runs windowless: its message
// boxes, as the system's own, and its About form, as a real modal window; and
// the property notices it passes on to the host.
#include <functional>
#include <string_view>

#include <tarvik/platform/observer.hpp>

namespace tarvik::win32 {

class MessageBoxObserver final : public platform::Observer {
public:
    using Unhandled = std::function<void(std::string_view handler, const Error& error)>;
    explicit MessageBoxObserver(std::function<void(std::string_view)> propertyChanged = {}, Unhandled unhandled = {})
        : propertyChanged_(std::move(propertyChanged)), unhandled_(std::move(unhandled)) {}
    void OnMsgBox(std::string_view control, std::string_view text) override;
    void OnPropertyChanged(std::string_view control, std::string_view property) override;
    void OnUnhandled(std::string_view control, std::string_view handler, const Error& error) override;
    void RunModal(platform::Form& form) override;

private:
    std::function<void(std::string_view)> propertyChanged_;
    Unhandled unhandled_;
};

}  // namespace tarvik::win32
