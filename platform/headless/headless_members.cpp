// What every headless constituent shares: its geometry, by-name look-up and refusals.
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include "headless_internal.hpp"

namespace tarvik::headless::detail {

void ElementCore::SetGeometry(std::string_view name, Twips left, Twips top, Twips width, Twips height) {
    name_ = name;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

bool ElementCore::Place(const std::optional<Twips>& left, const std::optional<Twips>& top,
                        const std::optional<Twips>& width, const std::optional<Twips>& height) noexcept {
    ++site_.form.impl().counters.moves;
    if (left) left_ = *left;
    if (top) top_ = *top;
    const Twips w = width.value_or(width_);
    const Twips h = height.value_or(height_);
    // Compared as written: a size is "changed" only when a value differs.
    const bool changed = !SameTwips(w, width_) || !SameTwips(h, height_);
    width_ = w;
    height_ = h;
    return changed;
}

Member ElementCore::Require(std::string_view member, uint32_t supported) const {
    return RequireMember(member, supported);
}

void ElementCore::CheckRefusal(std::string_view member) const {
    if (site_.refusals.empty()) return;
    if (const Refusal* refusal = site_.RefusalFor(name_, member)) throw refusal->error;
}

std::string_view BoxHandlerName(Box box, BoxEvent event) noexcept {
    static constexpr std::array<std::array<std::string_view, 4>, 3> kNames{{
        {"Text1_Change", "Text1_GotFocus", "Text1_LostFocus", "Text1_KeyDown"},
        {"Text2_Change", "Text2_GotFocus", "Text2_LostFocus", "Text2_KeyDown"},
        {"Text3_Change", "Text3_GotFocus", "Text3_LostFocus", "Text3_KeyDown"},
    }};
    return kNames[static_cast<std::size_t>(box)][static_cast<std::size_t>(event)];
}

}  // namespace tarvik::headless::detail
