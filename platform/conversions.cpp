// Conversions of a variant: to the declared types of the dispatch interface, to a date,
// to a text by a pattern. The text and number rules themselves live beside this file.
#include <tarvik/platform/conversions.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <tarvik/platform/error.hpp>

namespace tarvik::conv {
namespace {

// An object read as a value: its default member, one level deep, as the framework does.
std::optional<Variant> DefaultValueOf(const Variant& v) {
    const ObjectRef* object = v.object();
    if (!object || !*object) return std::nullopt;
    try {
        Variant value = (*object)->DefaultValue();
        // This keeps the recursion of IsDate, CDate, Format and ToText to one step, since the
        // value they call themselves with is never an object again.
        if (value.object()) return std::nullopt;
        return value;
    } catch (const Error&) {
        // The object's own error is dropped: IsDate then answers false, and the other callers
        // raise a type mismatch.
        return std::nullopt;
    }
}

Variant DefaultValueOrMismatch(const Variant& v) {
    auto value = DefaultValueOf(v);
    if (!value) Raise(kTypeMismatch);
    return std::move(*value);
}

// A number taken as a date keeps only its day: the whole part, toward zero, as a serial.
std::optional<Date> SerialDate(double serial) noexcept {
    static const double first = DateSerial(kMinYear, 1, 1).serial;
    static const double last = DateSerial(kMaxYear, 12, 31).serial;
    const double day = std::trunc(serial);
    // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
    // range test must precede the cast, as converting a double that int32_t cannot hold is
    // undefined. A serial of 2.75 becomes 2, which is 1 January 1900.
    if (!(day >= first && day <= last)) return std::nullopt;
    return Date{static_cast<int32_t>(day)};
}

Date SerialDateOrOverflow(double serial) {
    const auto d = SerialDate(serial);
    if (!d) Raise(kOverflow);
    return *d;
}

bool IsZeroPattern(std::string_view pattern) noexcept {
    // An empty pattern counts as zeros here as well, so Format deals with it before asking.
    return pattern.find_first_not_of('0') == std::string_view::npos;
}

std::string FormatWhole(double value, std::string_view zeros) {
    if (!std::isfinite(value)) return NumberText(value);
    const double whole = RoundHalfEven(value);
    // The limit lies below 2^63, about 9.22e18, so the cast to int64_t is defined. Larger values
    // are printed digit by digit without the zeros; the longest double has 309 digits and a sign,
    // which fits the buffer, so ec needs no look.
    if (std::fabs(whole) < 9.0e18) return FormatNumber(static_cast<int64_t>(whole), zeros);
    std::array<char, 400> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), whole, std::chars_format::fixed, 0);
    return std::string(buf.data(), end);
}

// A zero pattern takes a text as a number first, a date pattern as a date first.
std::string FormatText(const std::string& text, std::string_view pattern) {
    if (IsZeroPattern(pattern)) {
        if (const auto number = TryStrictDouble(text)) return FormatWhole(*number, pattern);
        if (const auto date = ParseDate(text)) return FormatNumber(date->serial, pattern);
        return text;
    }
    // The date reading wins for a text such as "1.2", which a day-first locale takes as 1 February
    // of the current year. A lone "2" has too few fields for a date and goes on as serial 2.
    if (const auto date = ParseDate(text)) return FormatDate(*date, pattern);
    if (const auto number = TryStrictDouble(text)) {
        // A number outside the calendar leaves the text as it was, whereas Format raises an
        // overflow for the same number held in a numeric variant.
        if (const auto date = SerialDate(*number)) return FormatDate(*date, pattern);
    }
    return text;
}

std::string_view TrimSpaces(std::string_view text) noexcept {
    const size_t first = text.find_first_not_of(' ');
    // Without this return a text of spaces only would compute its length from npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Folds ASCII letters only, whatever the C locale; bytes of multi-byte characters pass unchanged.
constexpr unsigned char Fold(unsigned char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The second bytes of ñ and Ñ in UTF-8, both after the lead byte C3.
constexpr unsigned char kLeadC3 = 0xC3;
constexpr unsigned char kSmallEnye = 0xB1;
constexpr unsigned char kCapitalEnye = 0x91;

constexpr bool IsEnye(unsigned char c) noexcept { return c == kSmallEnye || c == kCapitalEnye; }

}  // namespace

// Narrower than CDate: a number or Boolean is not a date here, though CDate converts it as a
// serial.
bool IsDate(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Date: return true;
    case Variant::Type::Text: return ParseDate(*v.text()).has_value();
    case Variant::Type::Object: {
        const auto value = DefaultValueOf(v);
        return value && IsDate(*value);
    }
    default: return false;
    }
}

Date CDate(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Date: return *v.get_if<Date>();
    case Variant::Type::Text:
        if (const auto d = ParseDate(*v.text())) return *d;
        Raise(kTypeMismatch);
    case Variant::Type::Boolean:
    case Variant::Type::I2:
    case Variant::Type::I4:
    case Variant::Type::R4:
    case Variant::Type::R8: return SerialDateOrOverflow(ToDouble(v));
    case Variant::Type::Object: return CDate(DefaultValueOrMismatch(v));
    case Variant::Type::Empty:
    case Variant::Type::Null:
    case Variant::Type::Missing: break;
    }
    Raise(kTypeMismatch);
}

std::string Format(const Variant& value, std::string_view pattern) {
    if (pattern.empty()) return value.IsEmpty() ? std::string() : ToText(value);
    const bool zeros = IsZeroPattern(pattern);
    switch (value.type()) {
    case Variant::Type::Empty: return {};
    case Variant::Type::Text: return FormatText(*value.text(), pattern);
    case Variant::Type::Date: {
        const Date d = *value.get_if<Date>();
        return zeros ? FormatNumber(d.serial, pattern) : FormatDate(d, pattern);
    }
    case Variant::Type::Boolean:
    case Variant::Type::I2:
    case Variant::Type::I4:
    case Variant::Type::R4:
    case Variant::Type::R8: {
        const double number = ToDouble(value);
        return zeros ? FormatWhole(number, pattern) : FormatDate(SerialDateOrOverflow(number), pattern);
    }
    case Variant::Type::Object: return Format(DefaultValueOrMismatch(value), pattern);
    case Variant::Type::Null:
    case Variant::Type::Missing: break;
    }
    Raise(kTypeMismatch);
}

// Objects are a type mismatch in the numeric conversions; unlike ToText and CDate, they do not
// read the default member.
int16_t ToI2(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty: return 0;
    case Variant::Type::Boolean: return v.get_if<Boolean>()->value;
    case Variant::Type::I2: return *v.get_if<int16_t>();
    case Variant::Type::I4: return NarrowI2(*v.get_if<int32_t>());
    case Variant::Type::R4: return CInt(*v.get_if<float>());
    case Variant::Type::R8: return CInt(*v.get_if<double>());
    // Serials above 32767, the days after 16 September 1989, do not fit int16_t, so the narrowing
    // is left to NarrowI2 and not to a plain cast.
    case Variant::Type::Date: return NarrowI2(v.get_if<Date>()->serial);
    case Variant::Type::Text: return StrictI2(*v.text());
    case Variant::Type::Null:
    case Variant::Type::Missing:
    case Variant::Type::Object: break;
    }
    Raise(kTypeMismatch);
}

int32_t ToI4(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty: return 0;
    case Variant::Type::Boolean: return v.get_if<Boolean>()->value;
    case Variant::Type::I2: return *v.get_if<int16_t>();
    case Variant::Type::I4: return *v.get_if<int32_t>();
    case Variant::Type::R4: return CLng(*v.get_if<float>());
    case Variant::Type::R8: return CLng(*v.get_if<double>());
    case Variant::Type::Date: return v.get_if<Date>()->serial;
    // Goes through double, so a text is converted by the same CLng as an R8 value.
    case Variant::Type::Text: return CLng(StrictDouble(*v.text()));
    case Variant::Type::Null:
    case Variant::Type::Missing:
    case Variant::Type::Object: break;
    }
    Raise(kTypeMismatch);
}

// Each numeric type widens to double without loss. ToSingle and ToBoolean build on this function
// and so share its refusals of Null, Missing and objects.
double ToDouble(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty: return 0.0;
    case Variant::Type::Boolean: return v.get_if<Boolean>()->value;
    case Variant::Type::I2: return *v.get_if<int16_t>();
    case Variant::Type::I4: return *v.get_if<int32_t>();
    case Variant::Type::R4: return *v.get_if<float>();
    case Variant::Type::R8: return *v.get_if<double>();
    case Variant::Type::Date: return v.get_if<Date>()->serial;
    case Variant::Type::Text: return StrictDouble(*v.text());
    case Variant::Type::Null:
    case Variant::Type::Missing:
    case Variant::Type::Object: break;
    }
    Raise(kTypeMismatch);
}

float ToSingle(const Variant& v) {
    if (const float* f = v.get_if<float>()) return *f;
    const double d = ToDouble(v);
    // Only a finite value too large for float, such as 1e39, is an overflow; infinities and NaN
    // pass through to the cast.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) Raise(kOverflow);
    return static_cast<float>(d);
}

int16_t ToBoolean(const Variant& v) {
    if (const std::string* text = v.text()) {
        const std::string_view word = TrimSpaces(*text);
        // The words come first because a text that is no number makes StrictDouble raise. Trimming
        // serves only this comparison; StrictDouble gets the text as it was and applies its own
        // rules to the spaces.
        if (NamesEqual(word, "True")) return kTrue;
        if (NamesEqual(word, "False")) return kFalse;
        return StrictDouble(*text) != 0.0 ? kTrue : kFalse;
    }
    // Any value other than zero is true, even 0.3, as nothing is rounded first. Empty arrives as 0
    // and gives kFalse.
    return ToDouble(v) != 0.0 ? kTrue : kFalse;
}

std::string ToText(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty: return {};
    case Variant::Type::Boolean: return v.get_if<Boolean>()->value != 0 ? "True" : "False";
    case Variant::Type::I2: return NumberText(int32_t{*v.get_if<int16_t>()});
    case Variant::Type::I4: return NumberText(*v.get_if<int32_t>());
    case Variant::Type::R4: return NumberText(*v.get_if<float>());
    case Variant::Type::R8: return NumberText(*v.get_if<double>());
    case Variant::Type::Date: return DateText(*v.get_if<Date>());
    case Variant::Type::Text: return *v.text();
    case Variant::Type::Object: return ToText(DefaultValueOrMismatch(v));
    case Variant::Type::Null:
    case Variant::Type::Missing: break;
    }
    Raise(kTypeMismatch);
}

FontRef ToFont(const Variant& v) {
    if (const ObjectRef* object = v.object()) {
        // A null reference fails the cast like an object of another class, so a returned font is
        // never null.
        if (auto font = std::dynamic_pointer_cast<Font>(*object)) return font;
    }
    Raise(kTypeMismatch);
}

bool NamesEqual(std::string_view a, std::string_view b) noexcept {
    // Sizes are in bytes. That suits the folding, as ñ and Ñ take two bytes each.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (Fold(x) == Fold(y)) continue;
        // Both lead bytes matched already, so only the second bytes of ñ and Ñ are left to fold.
        const bool enyePair = i > 0 && static_cast<unsigned char>(a[i - 1]) == kLeadC3 && IsEnye(x) && IsEnye(y);
        if (!enyePair) return false;
    }
    return true;
}

}  // namespace tarvik::conv
