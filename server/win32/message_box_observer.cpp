#include "server/win32/message_box_observer.hpp"

#include <windows.h>

#include <tarvik/platform/win32/window_site.hpp>
#include <tarvik/server/type_library.hpp>
#include "server/win32/wide_text.hpp"

namespace tarvik::win32 {

void MessageBoxObserver::OnMsgBox(std::string_view, std::string_view text) {
    // No caption of the control's own: the project's name stands, as the framework's default.
    const std::wstring caption = Widened(server::TypeLibrary().name);
    MessageBoxW(GetActiveWindow(), Widened(text).c_str(), caption.c_str(), MB_OK);
}

}  // namespace tarvik::win32

namespace tarvik::win32 {

// A control without a client site still shows its form to the user, as one in a container does.
void MessageBoxObserver::RunModal(platform::Form& form) { ShowModalForm(form); }

void MessageBoxObserver::OnPropertyChanged(std::string_view, std::string_view property) {
    if (propertyChanged_) propertyChanged_(property);
}

void MessageBoxObserver::OnUnhandled(std::string_view, std::string_view handler, const Error& error) {
    if (unhandled_) unhandled_(handler, error);
}

}  // namespace tarvik::win32
