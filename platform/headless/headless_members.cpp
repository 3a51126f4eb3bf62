// What every headless constituent adds to the core's: counted moves and refusals.
#include <utility>

#include <tarvik/platform/conversions.hpp>
#include "headless_internal.hpp"

namespace tarvik::headless::detail {

void CheckRefusal(const SiteState& site, std::string_view constituent, std::string_view member) {
    if (site.refusals.empty()) return;
    if (const Refusal* refusal = site.RefusalFor(constituent, member)) throw refusal->error;
}

void CountMove(SiteState& site) noexcept { ++site.Form().counters.moves; }

std::string_view BoxHandlerName(Box box, BoxEvent event) noexcept {
    static constexpr std::array<std::array<std::string_view, 4>, 3> kNames{{
        {"Text1_Change", "Text1_GotFocus", "Text1_LostFocus", "Text1_KeyDown"},
        {"Text2_Change", "Text2_GotFocus", "Text2_LostFocus", "Text2_KeyDown"},
        {"Text3_Change", "Text3_GotFocus", "Text3_LostFocus", "Text3_KeyDown"},
    }};
    return kNames[static_cast<std::size_t>(box)][static_cast<std::size_t>(event)];
}

}  // namespace tarvik::headless::detail
