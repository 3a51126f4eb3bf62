// The strict and lenient readings of a number text: the strict readings fail
// only with a type mismatch or an overflow and agree with one another, the
// lenient reading never fails, and a number written as text reads back strictly
// as the same number.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include "fuzz_support.hpp"

namespace tarvik::fuzz {
namespace {

std::string Show(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A value or the number of the error that the reading raised.
template <class T>
struct Outcome {
    std::optional<T> value;
    int32_t error = 0;
};

// Catches only Error, so an exception of another type ends the run. On success error stays 0, and
// on failure value is empty, which lets two outcomes be compared by both fields.
template <class F>
auto Attempt(F&& reading) -> Outcome<decltype(reading())> {
    try {
        return {reading(), 0};
    } catch (const Error& e) {
        return {std::nullopt, e.Number()};
    }
}

bool StrictError(int32_t number) { return number == kTypeMismatch || number == kOverflow; }

void CheckStrict(std::string_view text) {
    const auto strict = Attempt([&] { return conv::StrictDouble(text); });
    // Both error numbers are allowed here, but whichever one appears is then demanded of StrictI2
    // as well.
    Check(strict.value || StrictError(strict.error), "StrictDouble(" + Show(text) + ") fails with an odd error");
    const std::optional<double> tried = conv::TryStrictDouble(text);
    // The first half has to hold before either value is dereferenced: once both sides agree on
    // having a value, a set tried implies a set strict.value.
    Check(tried.has_value() == strict.value.has_value() && (!tried || *tried == *strict.value),
          "TryStrictDouble and StrictDouble disagree on " + Show(text));

    const auto narrow = Attempt([&] { return conv::StrictI2(text); });
    if (!strict.value) {
        Check(!narrow.value && narrow.error == strict.error, "StrictI2(" + Show(text) + ") fails otherwise");
        return;
    }
    // A text can be a good double and still not fit 16 bits. For "40000" both narrow and rounded
    // have to report kOverflow; a mismatch from either one breaks the check.
    const auto rounded = Attempt([&] { return conv::CInt(*strict.value); });
    Check(rounded.value || rounded.error == kOverflow, "CInt fails with an odd error on " + Show(text));
    Check(narrow.value == rounded.value && narrow.error == rounded.error,
          "StrictI2(" + Show(text) + ") is not CInt(StrictDouble)");

    const double value = *strict.value;
    Check(std::isfinite(value), "StrictDouble(" + Show(text) + ") is not finite");
    const std::string written = conv::NumberText(value);
    const auto back = Attempt([&] { return conv::StrictDouble(written); });
    // The comparison is exact, with no tolerance, so NumberText has to write enough digits to tell
    // neighbouring doubles apart.
    Check(back.value && *back.value == value, Show(text) + " written as " + Show(written) + " does not read back");
}

void CheckLenient(std::string_view text) {
    // Called outside Attempt on purpose of the check: an Error thrown here is caught by nobody and
    // ends the run.
    const double lenient = conv::LenientValue(text);
    const auto rounded = Attempt([&] { return conv::CInt(lenient); });
    Check(rounded.value || rounded.error == kOverflow, "CInt(LenientValue(" + Show(text) + ")) fails oddly");
    const auto whole = Attempt([&] { return conv::CLng(lenient); });
    Check(whole.value || whole.error == kOverflow, "CLng(LenientValue(" + Show(text) + ")) fails oddly");
    // NaN is unequal even to itself, so the round trip cannot be judged for it. An infinity is
    // still written and read again, but may come back as another value.
    if (!std::isnan(lenient)) {
        const std::string written = conv::NumberText(lenient);
        Check(conv::LenientValue(written) == lenient || std::isinf(lenient),
              Show(text) + ": the lenient value written as " + Show(written) + " reads otherwise");
    }
}

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckStrict(text);
    CheckLenient(text);
    return 0;
}
