#pragma once
// What the windowless framework inside the server shows the user: its message
// boxes, as the system's own. Everything else a host could watch stays inside.
#include "platform/headless/headless.hpp"

namespace tarvik::win32 {

class MessageBoxObserver final : public headless::Observer {
public:
    void OnMsgBox(std::string_view control, std::string_view text) override;
};

}  // namespace tarvik::win32
