// Reading a date text: the date test, the text-to-date conversion and the
// reading agree; a date read formats back, in every locale order, to a text that
// reads as the same date; formatting any text by the control's patterns never
// fails.
//
// The first byte picks the locale order and the century window; the rest is the text.
#include <string>
#include <string_view>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include "fuzz_support.hpp"

namespace tarvik::fuzz {
namespace {

constexpr int kWindowEnds[] = {2029, 2049, 1999, 2129};
constexpr std::string_view kPatterns[] = {"d", "dd", "m", "mm", "y", "yy", "yyyy", "0", "00", "d/m/yyyy"};

std::string Show(std::string_view text) { return "\"" + std::string(text) + "\""; }

void CheckReading(std::string_view text) {
    const std::optional<Date> read = conv::ParseDate(text);
    Check(conv::IsDate(Variant(text)) == read.has_value(), "IsDate and ParseDate disagree on " + Show(text));
    try {
        const Date d = conv::CDate(Variant(text));
        Check(read && *read == d, "CDate reads " + Show(text) + " otherwise than ParseDate");
    } catch (const Error& e) {
        Check(!read && e.Number() == kTypeMismatch, "CDate fails on " + Show(text) + " with " + e.what());
    }
    for (const std::string_view pattern : kPatterns) {
        const std::string formatted = conv::Format(Variant(text), pattern);
        if (read && pattern != "0" && pattern != "00") {
            Check(formatted == conv::FormatDate(*read, pattern),
                  "Format(" + Show(text) + ", " + Show(pattern) + ") is not the date's " + Show(formatted));
        }
    }
    if (!read) return;

    const conv::YearMonthDay ymd = conv::Split(*read);
    Check(ymd.year >= conv::kMinYear && ymd.year <= conv::kMaxYear && ymd.month >= 1 && ymd.month <= 12 &&
              ymd.day >= 1 && ymd.day <= 31,
          Show(text) + " reads as a date outside the calendar");
    const conv::DateOrder order = conv::CurrentSettings().order;
    for (const conv::DateOrder each : kOrders) {
        conv::CurrentSettings().order = each;
        const std::string written = conv::DateText(*read);
        const std::optional<Date> back = conv::ParseDate(written);
        Check(back && *back == *read, Show(text) + " written as " + Show(written) + " does not read back");
    }
    conv::CurrentSettings().order = order;
}

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik::fuzz;
    Bytes in(data, size);
    const uint8_t choice = in.Next();
    const FixedSettings settings(kOrders[choice % 3]);
    tarvik::conv::CurrentSettings().centuryWindowEnd = kWindowEnds[(choice / 4) % 4];
    CheckReading(in.Rest());
    return 0;
}
