// The property-bag text reader and the control's persistence behind it: any
// text either fails as a bag or loads; a control that loaded without an error
// saves a bag that reads back, into a new control, to the same settings.
//
// A first line "#mdy" or "#ymd" (a comment to the reader) picks the locale.
#include <string_view>

#include <tarvik/platform/bag/property_bag.hpp>
#include "bag_read_back.hpp"
#include "fuzz_support.hpp"

namespace tarvik::fuzz {
namespace {

conv::DateOrder OrderNamed(std::string_view text) {
    if (text.starts_with("#mdy")) return conv::DateOrder::MonthDayYear;
    if (text.starts_with("#ymd")) return conv::DateOrder::YearMonthDay;
    return conv::DateOrder::DayMonthYear;
}

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    using namespace tarvik::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FixedSettings settings(OrderNamed(text));

    bag::MemoryBag bag;
    try {
        bag = bag::ParseBag(text);
    } catch (const bag::BagFormatError& e) {
        Check(e.line >= 1, "a format error names its line");
        return 0;
    }

    const auto first = LoadAndSave(bag);
    if (first) CheckReadsBack(*first);
    return 0;
}
