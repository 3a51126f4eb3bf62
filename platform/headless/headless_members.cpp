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

}  // namespace tarvik::headless::detail
