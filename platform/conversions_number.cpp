// Numbers: the strict and lenient readings of a text, rounding and narrowing, number to text.
// Both readings run on every keystroke, so neither allocates for a text of ordinary length.
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::conv {
namespace {

enum class Reading { Number, NotANumber, Overflow };

struct NumberReading {
    double value = 0.0;
    Reading status = Reading::NotANumber;
};

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsLenientBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n'; }

constexpr int DigitValue(char c, int base) noexcept {
    int v = -1;
    if (IsDigit(c)) v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

constexpr int RadixOf(char letter) noexcept {
    if (letter == 'H' || letter == 'h') return 16;
    if (letter == 'O' || letter == 'o') return 8;
    return 0;
}

// &H and &O forms are bit patterns: up to 16 bits they are a signed 16-bit value
// ("&HFFFF" is -1), up to 32 bits a signed 32-bit one.
constexpr double RadixValue(uint64_t bits) noexcept {
    if (bits <= 0xFFFFu) return static_cast<int16_t>(static_cast<uint16_t>(bits));
    if (bits <= 0xFFFFFFFFu) return static_cast<int32_t>(static_cast<uint32_t>(bits));
    return static_cast<double>(bits);
}

constexpr uint64_t kRadixLimit = 0xFFFFFFFFu;

// from_chars reports both ends of the range alike; the decimal exponent of the
// leading significant digit tells a huge value from a vanishing one.
bool BeyondLargest(std::string_view number) noexcept {
    size_t i = number.empty() || number[0] != '-' ? 0 : 1;
    int64_t magnitude = 0;
    bool significant = false;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        significant = significant || number[i] != '0';
        if (significant) ++magnitude;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && IsDigit(number[i]) && !significant; ++i) {
            significant = number[i] != '0';
            if (!significant) --magnitude;
        }
        while (i < number.size() && IsDigit(number[i])) ++i;
    }
    if (!significant) return false;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        int64_t exponent = 0;
        for (; i < number.size() && IsDigit(number[i]); ++i) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (number[i] - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

// A decimal number already checked against the grammar: an optional '-', digits, '.', exponent.
NumberReading ReadDecimal(std::string_view number) noexcept {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc{} && end == number.data() + number.size()) return {value, Reading::Number};
    if (ec == std::errc::result_out_of_range) {
        const bool negative = number[0] == '-';
        if (BeyondLargest(number)) return {negative ? -HUGE_VAL : HUGE_VAL, Reading::Overflow};
        return {negative ? -0.0 : 0.0, Reading::Number};
    }
    return {};
}

std::string_view TrimSpaces(std::string_view text) noexcept {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

NumberReading StrictRadix(std::string_view text) noexcept {
    const int base = text.size() >= 3 ? RadixOf(text[1]) : 0;
    if (base == 0) return {};
    uint64_t bits = 0;
    bool overflow = false;
    for (const char c : text.substr(2)) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return {};
        bits = bits * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        overflow = overflow || bits > kRadixLimit;
        if (overflow) bits = kRadixLimit;
    }
    if (overflow) return {0.0, Reading::Overflow};
    return {RadixValue(bits), Reading::Number};
}

size_t SkipDigits(std::string_view text, size_t i) noexcept {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

NumberReading StrictNumber(std::string_view text) noexcept {
    text = TrimSpaces(text);
    if (text.empty()) return {};
    if (text[0] == '&') return StrictRadix(text);
    const bool plus = text[0] == '+';
    size_t i = plus || text[0] == '-' ? 1 : 0;
    const size_t intStart = i;
    i = SkipDigits(text, i);
    size_t digits = i - intStart;
    if (i < text.size() && text[i] == '.') {
        const size_t fracStart = ++i;
        i = SkipDigits(text, i);
        digits += i - fracStart;
    }
    if (digits == 0) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t expStart = i;
        i = SkipDigits(text, i);
        if (i == expStart) return {};
    }
    if (i != text.size()) return {};
    return ReadDecimal(plus ? text.substr(1) : text);
}

// The characters of a lenient number with the blanks taken out; a long one moves to the heap.
class NumberChars {
public:
    void Push(char c) {
        if (spill_.empty() && size_ < small_.size()) {
            small_[size_++] = c;
            return;
        }
        if (spill_.empty()) spill_.assign(small_.data(), size_);
        spill_.push_back(c);
    }
    std::string_view View() const noexcept {
        return spill_.empty() ? std::string_view(small_.data(), size_) : std::string_view(spill_);
    }

private:
    std::array<char, 64> small_{};
    size_t size_ = 0;
    std::string spill_;
};

// Reads a text as if its blanks were not there.
class BlankSkipper {
public:
    explicit BlankSkipper(std::string_view text) noexcept : text_(text) { Skip(); }
    bool AtEnd() const noexcept { return pos_ == text_.size(); }
    char Peek() const noexcept { return AtEnd() ? '\0' : text_[pos_]; }
    void Next() noexcept {
        ++pos_;
        Skip();
    }

private:
    void Skip() noexcept {
        while (pos_ < text_.size() && IsLenientBlank(text_[pos_])) ++pos_;
    }
    std::string_view text_;
    size_t pos_ = 0;
};

double LenientRadix(BlankSkipper& in) noexcept {
    in.Next();
    const int base = RadixOf(in.Peek());
    if (base == 0) return 0.0;
    in.Next();
    // Past 32 bits there is no bit pattern to speak of; the plain value is kept instead.
    double value = 0.0;
    for (int digit = DigitValue(in.Peek(), base); digit >= 0; digit = DigitValue(in.Peek(), base)) {
        value = value * base + digit;
        in.Next();
    }
    return value <= static_cast<double>(kRadixLimit) ? RadixValue(static_cast<uint64_t>(value)) : value;
}

void PushDigits(BlankSkipper& in, NumberChars& out, size_t& count) {
    for (; IsDigit(in.Peek()); in.Next(), ++count) out.Push(in.Peek());
}

}  // namespace

double StrictDouble(std::string_view text) {
    const NumberReading r = StrictNumber(text);
    if (r.status == Reading::NotANumber) Raise(kTypeMismatch);
    if (r.status == Reading::Overflow) Raise(kOverflow);
    return r.value;
}

std::optional<double> TryStrictDouble(std::string_view text) noexcept {
    const NumberReading r = StrictNumber(text);
    if (r.status != Reading::Number) return std::nullopt;
    return r.value;
}

int16_t StrictI2(std::string_view text) { return CInt(StrictDouble(text)); }

double LenientValue(std::string_view text) {
    BlankSkipper in(text);
    if (in.Peek() == '&') return LenientRadix(in);
    NumberChars number;
    if (in.Peek() == '+' || in.Peek() == '-') {
        if (in.Peek() == '-') number.Push('-');
        in.Next();
    }
    size_t digits = 0;
    PushDigits(in, number, digits);
    if (in.Peek() == '.') {
        number.Push('.');
        in.Next();
        PushDigits(in, number, digits);
    }
    if (digits == 0) return 0.0;
    if (in.Peek() == 'e' || in.Peek() == 'E') {
        BlankSkipper exponent = in;
        exponent.Next();
        const char sign = exponent.Peek();
        if (sign == '+' || sign == '-') exponent.Next();
        if (IsDigit(exponent.Peek())) {
            number.Push('e');
            if (sign == '-') number.Push('-');
            size_t expDigits = 0;
            PushDigits(exponent, number, expDigits);
        }
    }
    // Beyond the double range the reading saturates to an infinity rather than fail:
    // the lenient reading is the one that never refuses a text.
    return ReadDecimal(number.View()).value;
}

double RoundHalfEven(double value) noexcept {
    const double nearest = std::round(value);
    if (std::fabs(value - std::trunc(value)) != 0.5) return nearest;
    return 2.0 * std::round(value / 2.0);
}

int16_t CInt(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())) {
        Raise(kOverflow);
    }
    return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
        Raise(kOverflow);
    }
    return static_cast<int32_t>(r);
}

int16_t NarrowI2(int32_t value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
        Raise(kOverflow);
    }
    return static_cast<int16_t>(value);
}

std::string NumberText(int64_t value) {
    std::array<char, 24> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), end);
}

std::string NumberText(int32_t value) { return NumberText(int64_t{value}); }

namespace {

// Plain digits for the values a person writes; an exponent only where plain digits
// would run past fifteen places before or five zeros after the point.
template <class Real>
std::string RealText(Real value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    const Real magnitude = std::fabs(value);
    const bool plain = magnitude >= Real(1e-5) && magnitude < Real(1e15);
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                         plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buf.data(), end);
    if (!plain) {
        for (char& c : text) c = c == 'e' ? 'E' : c;
    }
    return text;
}

}  // namespace

std::string NumberText(double value) { return RealText(value); }
std::string NumberText(float value) { return RealText(value); }

}  // namespace tarvik::conv
