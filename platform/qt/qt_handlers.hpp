#pragma once
#include <string_view>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/qt/qt_site.hpp>

namespace tarvik::qt::detail {

// The control's handlers, each error that leaves one reported to the host.
class QtHandlers final : public platform::core::HandlerRunner {
public:
    explicit QtHandlers(QtHost& host) noexcept : host_(host) {}

private:
    void Unhandled(std::string_view handler, const Error& error) override { host_.Unhandled(handler, error); }
    QtHost& host_;
};

}  // namespace tarvik::qt::detail
