#pragma once
#include <string_view>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/win32/window_site.hpp>

namespace tarvik::win32::detail {

// The control's handlers, each error that leaves one reported to the host.
class HostHandlers final : public platform::core::HandlerRunner {
public:
    explicit HostHandlers(WindowHost& host) noexcept : host_(host) {}

private:
    void Unhandled(std::string_view handler, const Error& error) override { host_.Unhandled(handler, error); }
    WindowHost& host_;
};

}  // namespace tarvik::win32::detail
