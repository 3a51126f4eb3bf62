// The value literals of scripts and bag files, read and written.
#include <tarvik/platform/bag/value_text.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/utf8.hpp>

namespace tarvik::bag {
namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSpace(char c) noexcept { return c == ' ' || c == '\t'; }

int HexDigit(char c) noexcept {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsLeapYear(int y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) noexcept {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

[[noreturn]] void Fail(const std::string& message) { throw ValueSyntaxError(message); }

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Variant Whole() {
        SkipSpaces();
        if (AtEnd()) Fail("expected a value");
        Variant v = Value();
        SkipSpaces();
        if (!AtEnd()) Fail("unexpected text after the value: " + std::string(text_.substr(pos_)));
        return v;
    }

private:
    bool AtEnd() const noexcept { return pos_ >= text_.size(); }
    char Peek() const noexcept { return AtEnd() ? '\0' : text_[pos_]; }
    void SkipSpaces() noexcept {
        while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
    }
    bool Accept(char c) noexcept {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    void Expect(char c, const char* where) {
        SkipSpaces();
        if (Peek() != c) Fail(std::string("expected '") + c + "' " + where);
        ++pos_;
    }
    std::string_view Digits() noexcept {
        const std::size_t start = pos_;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    std::string_view Word() noexcept {
        const std::size_t start = pos_;
        while (!AtEnd() && IsLetter(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    Variant Value() {
        const char c = Peek();
        if (c == '"') return Variant(Text());
        if (c == '#') return Variant(DateLiteral());
        if (c == '&') return Variant(Hex());
        if (c == '-' || c == '+' || IsDigit(c)) return Number();
        if (IsLetter(c)) return Named();
        Fail("not a value: " + std::string(text_.substr(pos_)));
    }

    std::string Text() {
        ++pos_;  // the opening quote
        std::string out;
        while (!AtEnd()) {
            const char c = text_[pos_++];
            if (c != '"') {
                out += c;
            } else if (Peek() == '"') {
                out += '"';
                ++pos_;
            } else {
                // What a file or a script holds is read by one rule: a text is UTF-8.
                if (!utf8::IsValid(out)) Fail("a text must be UTF-8");
                return out;
            }
        }
        Fail("unterminated text");
    }

    Date DateLiteral() {
        const std::size_t start = pos_++;
        const std::string_view y = Digits();
        const bool dash1 = Accept('-');
        const std::string_view m = Digits();
        const bool dash2 = Accept('-');
        const std::string_view d = Digits();
        const bool closed = Accept('#');
        const std::string literal(text_.substr(start, pos_ - start));
        if (!dash1 || !dash2 || !closed || y.empty() || y.size() > 4 || m.empty() || m.size() > 2 || d.empty() ||
            d.size() > 2)
            Fail("expected a date as #YYYY-MM-DD#: " + literal);
        const int year = ToInt(y), month = ToInt(m), day = ToInt(d);
        // A year is taken as written here, never through the century window.
        if (year < conv::kMinYear || year > conv::kMaxYear || month < 1 || month > 12 || day < 1 ||
            day > DaysInMonth(year, month))
            Fail("not a valid date: " + literal);
        return conv::DateSerial(year, month, day);
    }

    int32_t Hex() {
        ++pos_;
        if (Peek() != 'H' && Peek() != 'h') Fail("expected &H and hexadecimal digits");
        ++pos_;
        uint32_t value = 0;
        int digits = 0;
        for (; !AtEnd() && HexDigit(text_[pos_]) >= 0; ++pos_, ++digits) {
            value = value * 16 + static_cast<uint32_t>(HexDigit(text_[pos_]));
        }
        if (digits == 0) Fail("expected hexadecimal digits after &H");
        if (digits > 8) Fail("hexadecimal number out of range");
        return static_cast<int32_t>(value);
    }

    // `asReal`: a whole number is read as a double too (a font's size, which may be huge).
    Variant Number(bool asReal = false) {
        const std::size_t start = pos_;
        if (Peek() == '-' || Peek() == '+') ++pos_;
        bool integral = true;
        if (Digits().empty()) Fail("not a number: " + std::string(text_.substr(start)));
        if (Peek() == '.') {
            ++pos_;
            integral = false;
            if (Digits().empty()) Fail("expected digits after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++pos_;
            integral = false;
            if (Peek() == '-' || Peek() == '+') ++pos_;
            if (Digits().empty()) Fail("expected digits in the exponent");
        }
        std::string_view token = text_.substr(start, pos_ - start);
        if (token.front() == '+') token.remove_prefix(1);
        if (integral && !asReal) return Integer(token);
        double value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc() || end != token.data() + token.size()) Fail("number out of range: " + std::string(token));
        return Variant(value);
    }

    static Variant Integer(std::string_view token) {
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec != std::errc() || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max())
            Fail("integer out of range: " + std::string(token));
        if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
            return Variant(static_cast<int16_t>(value));
        return Variant(static_cast<int32_t>(value));
    }

    static int ToInt(std::string_view digits) noexcept {
        int n = 0;
        for (const char c : digits) n = n * 10 + (c - '0');
        return n;
    }

    Variant Named() {
        const std::string_view word = Word();
        if (conv::NamesEqual(word, "True")) return Variant(true);
        if (conv::NamesEqual(word, "False")) return Variant(false);
        if (conv::NamesEqual(word, "Empty")) return Variant();
        if (conv::NamesEqual(word, "Missing")) return Variant::Missing();
        if (conv::NamesEqual(word, "Null")) return Variant::Null();
        if (conv::NamesEqual(word, "Nothing")) return Variant(ObjectRef());
        if (conv::NamesEqual(word, "Font")) return Variant(ObjectRef(FontLiteral()));
        Fail("not a value: " + std::string(word));
    }

    FontRef FontLiteral() {
        Expect('(', "after Font");
        SkipSpaces();
        if (Peek() != '"') Fail("expected the font's name in quotes");
        FontDescription font;
        font.name = Text();
        Expect(',', "after the font's name");
        SkipSpaces();
        font.size = *Number(true).get_if<double>();
        if (!(font.size > 0)) Fail("a font's size must be positive");
        for (;;) {
            SkipSpaces();
            if (Peek() == ')') break;
            Expect(',', "or ')' in Font(...)");
            SkipSpaces();
            const std::string_view flag = Word();
            if (conv::NamesEqual(flag, "Bold")) font.bold = true;
            else if (conv::NamesEqual(flag, "Italic")) font.italic = true;
            else if (conv::NamesEqual(flag, "Underline")) font.underline = true;
            else if (conv::NamesEqual(flag, "Strikethrough")) font.strikethrough = true;
            else Fail("not a font style: " + std::string(flag));
        }
        ++pos_;
        return MakeFont(std::move(font));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

template <class T>
std::string Shortest(T value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string Padded(int n, std::size_t width) {
    std::string digits = std::to_string(n);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string PrintDate(Date d) {
    const conv::YearMonthDay ymd = conv::Split(d);
    return "#" + Padded(ymd.year, 4) + "-" + Padded(ymd.month, 2) + "-" + Padded(ymd.day, 2) + "#";
}

std::string PrintObject(const ObjectRef& object) {
    if (!object) return "Nothing";
    const auto* font = dynamic_cast<const Font*>(object.get());
    if (!font) return "Object";
    const FontDescription& f = font->Description();
    std::string out = "Font(" + Quoted(f.name) + ", " + Shortest(f.size);
    if (f.bold) out += ", Bold";
    if (f.italic) out += ", Italic";
    if (f.underline) out += ", Underline";
    if (f.strikethrough) out += ", Strikethrough";
    return out + ")";
}

}  // namespace

Variant ParseValue(std::string_view text) { return Parser(text).Whole(); }

std::string PrintValue(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty: return "Empty";
    case Variant::Type::Missing: return "Missing";
    case Variant::Type::Null: return "Null";
    case Variant::Type::Boolean: return v.get_if<Boolean>()->value != kFalse ? "True" : "False";
    case Variant::Type::I2: return std::to_string(*v.get_if<int16_t>());
    case Variant::Type::I4: return std::to_string(*v.get_if<int32_t>());
    case Variant::Type::R4: return Shortest(*v.get_if<float>());
    case Variant::Type::R8: return Shortest(*v.get_if<double>());
    case Variant::Type::Date: return PrintDate(*v.get_if<Date>());
    case Variant::Type::Text: return Quoted(*v.text());
    case Variant::Type::Object: return PrintObject(*v.object());
    }
    return "Empty";
}

}  // namespace tarvik::bag
