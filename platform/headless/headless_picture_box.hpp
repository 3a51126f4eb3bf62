#pragma once
// The picture box (the frame): the core's model, its resizes counted.
#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/picture_box_model.hpp>
#include "headless_constituent.hpp"

namespace tarvik::headless::detail {

class HeadlessPictureBox final : public HeadlessConstituent<platform::core::PictureBoxModel> {
public:
    HeadlessPictureBox(HeadlessSite::Impl& site, platform::core::HandlerRunner& handlers) noexcept
        : HeadlessConstituent(site, handlers) {}

protected:
    void OnSizeChanged() override;
};

}  // namespace tarvik::headless::detail
