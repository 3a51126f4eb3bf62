#pragma once
// Who hears of an error that left one of the control's handlers, besides the
// debugger's output: nobody in the shipped server. A test server hands its
// container's listener in through an export of its own (TarvikTestListenUnhandled),
// so that a test container sees what a container otherwise cannot. The read
// handler's errors are not told here: the container's error log of
// IPersistPropertyBag::Load has them.
#include <string_view>

#include <tarvik/platform/error.hpp>

namespace tarvik::win32 {

// The control's name (its ambient display name), the handler, the error's number
// and description; the texts UTF-8 and valid only for the call.
using UnhandledListener = void(__cdecl*)(const char* control, const char* handler, int number, const char* description);

void ListenUnhandled(UnhandledListener listener) noexcept;
bool UnhandledHeard() noexcept;
void TellUnhandled(std::string_view control, std::string_view handler, const Error& error) noexcept;

}  // namespace tarvik::win32
