#pragma once
#include <string_view>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/headless/headless.hpp>

namespace tarvik::headless::detail {

// The control's handlers, each error that leaves one reported to the form's observer.
class SiteHandlers final : public platform::core::HandlerRunner {
public:
    explicit SiteHandlers(HeadlessSite::Impl& site) noexcept : site_(site) {}

private:
    void Unhandled(std::string_view handler, const Error& error) override;
    HeadlessSite::Impl& site_;
};

}  // namespace tarvik::headless::detail
