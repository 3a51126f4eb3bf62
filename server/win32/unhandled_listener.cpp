#include "unhandled_listener.hpp"

#include <string>

namespace tarvik::win32 {
namespace {

UnhandledListener& Listener() noexcept {
    static UnhandledListener listener = nullptr;
    return listener;
}

}  // namespace

void ListenUnhandled(UnhandledListener listener) noexcept { Listener() = listener; }

bool UnhandledHeard() noexcept { return Listener() != nullptr; }

void TellUnhandled(std::string_view control, std::string_view handler, const Error& error) noexcept {
    if (Listener() == nullptr) return;
    try {
        Listener()(std::string(control).c_str(), std::string(handler).c_str(), error.Number(), error.Description());
    } catch (...) {
        // The debugger's output still has it.
    }
}

}  // namespace tarvik::win32
