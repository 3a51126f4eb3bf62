#pragma once
// The text box: the core's model, edited in memory by the user's keys.
#include <cstdint>
#include <string_view>

#include <tarvik/platform/core/text_box_model.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include "headless_constituent.hpp"

namespace tarvik::headless::detail {

class HeadlessTextBox final : public HeadlessConstituent<platform::core::TextBoxModel> {
public:
    HeadlessTextBox(HeadlessSite::Impl& site, Box box);

    void SetFocus() override;

    // The user's actions on the box, edited in memory (headless_text_box.cpp).
    void Select(int32_t start, int32_t length);
    void TypeChar(int16_t keyAscii);
    void KeyDownDefault(int16_t keyCode);

protected:
    void OnTextWritten() override;

private:
    // Deletes `count` characters from `from`, inserts `insert` there and puts the caret after it.
    void Edit(int32_t from, int32_t count, std::string_view insert);
};

}  // namespace tarvik::headless::detail
