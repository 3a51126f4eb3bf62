#pragma once
// The label: the core's model, its caption measured by the headless metrics.
#include <string_view>

#include <tarvik/platform/core/label_model.hpp>
#include <tarvik/platform/font.hpp>
#include "headless_constituent.hpp"
#include "text_metrics.hpp"

namespace tarvik::headless::detail {

class HeadlessLabel final : public HeadlessConstituent<platform::core::LabelModel> {
public:
    explicit HeadlessLabel(HeadlessSite::Impl& site) noexcept : HeadlessConstituent(site) {}

protected:
    Twips MeasureCaption(const FontDescription& font, std::string_view caption) const override {
        return TextWidth(font, caption);
    }
};

}  // namespace tarvik::headless::detail
