#include <tarvik/script/script_parser.hpp>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/utf8.hpp>

namespace tarvik::host {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits on spaces outside quotes and parentheses, so "a b" and Font("X", 8) stay whole.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i >= line.size()) break;
        std::string token;
        int depth = 0;
        bool quoted = false;
        while (i < line.size() && (quoted || depth > 0 || !IsSpace(line[i]))) {
            const char c = line[i];
            if (c == '"') quoted = !quoted;  // a doubled "" toggles twice and stays in the text
            else if (!quoted && c == '(') ++depth;
            else if (!quoted && c == ')') --depth;
            token += c;
            ++i;
        }
        if (quoted) throw ScriptError("bad value " + Excerpt(token.substr(token.find('"'))) + ": unterminated text");
        out.push_back(std::move(token));
    }
    return out;
}

// The rest of the line after the first `count` tokens, as written.
std::string RestAfter(const std::string& line, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count; ++n) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        bool quoted = false;
        int depth = 0;
        while (i < line.size() && (quoted || depth > 0 || !IsSpace(line[i]))) {
            if (line[i] == '"') quoted = !quoted;
            else if (!quoted && line[i] == '(') ++depth;
            else if (!quoted && line[i] == ')') --depth;
            ++i;
        }
    }
    while (i < line.size() && IsSpace(line[i])) ++i;
    std::string rest = line.substr(i);
    while (!rest.empty() && IsSpace(rest.back())) rest.pop_back();
    return rest;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '_' || u >= 0x80)) return false;
    }
    return !std::isdigit(static_cast<unsigned char>(s[0]));
}

void Expect(bool ok, const std::string& message) {
    if (!ok) throw ScriptError(message);
}

// "T1.Prop" into its two names.
std::pair<std::string, std::string> Dotted(const std::string& token, const char* what) {
    const size_t dot = token.find('.');
    Expect(dot != std::string::npos, std::string("expected CONTROL.") + what + ", got " + Excerpt(token));
    std::string control = token.substr(0, dot);
    std::string member = token.substr(dot + 1);
    Expect(IsIdentifier(control), Excerpt(control) + " is not a control name");
    Expect(IsIdentifier(member), Excerpt(member) + " is not a " + what + " name");
    return {std::move(control), std::move(member)};
}

// At most `chars` characters of `text`, control characters and bytes that are no
// UTF-8 as \xNN; `quote` doubled. True when the text was longer.
bool AppendEscaped(std::string& out, std::string_view text, int chars, char quote) {
    size_t pos = 0;
    for (int n = 0; pos < text.size() && n < chars; ++n) {
        const size_t start = pos;
        const char32_t c = utf8::NextCodePoint(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        const bool malformed = c == 0xFFFD && bytes != "\xEF\xBF\xBD";
        if (c < 0x20 || c == 0x7F || malformed) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (const char b : bytes) {
                const auto u = static_cast<unsigned char>(b);
                out += "\\x";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
            }
        } else {
            if (quote != 0 && c == static_cast<unsigned char>(quote)) out += quote;
            out += bytes;
        }
    }
    return pos < text.size();
}

// The value reader's reason without the text it quotes after ": ", which the
// message already shows as an excerpt of the whole value.
std::string Reason(std::string_view message) {
    return Printable(message.substr(0, message.find(": ")), 2 * kExcerptChars);
}

Variant Value(const std::string& token) {
    try {
        return bag::ParseValue(token);
    } catch (const std::exception& e) {
        throw ScriptError("bad value " + Excerpt(token) + ": " + Reason(e.what()));
    }
}

double Number(const std::string& token, const char* what) {
    double v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    Expect(ec == std::errc() && end == token.data() + token.size() && std::isfinite(v),
           std::string("expected a number for ") + what + ", got " + Excerpt(token));
    return v;
}

// A size goes to the framework in single precision, where 1e39 is infinite.
double Size(const std::string& token, const char* what) {
    const double v = Number(token, what);
    Expect(std::abs(v) <= std::numeric_limits<float>::max(),
           std::string(what) + " is out of range for a size, got " + Excerpt(token));
    return v;
}

// YYYY-MM-DD in digits only (a year of up to four, a month and a day of up to
// two): no signs, spaces or numbers that could wrap.
std::optional<std::array<int, 3>> DateFields(std::string_view text) {
    std::array<int, 3> fields{};
    constexpr std::array<size_t, 3> kMaxDigits{4, 2, 2};
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != '-') return std::nullopt;
            text.remove_prefix(1);
        }
        size_t digits = 0;
        for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
            if (digits == kMaxDigits[i]) return std::nullopt;  // before it could overflow
            fields[i] = fields[i] * 10 + (text[digits] - '0');
        }
        if (digits == 0) return std::nullopt;
        text.remove_prefix(digits);
    }
    if (!text.empty()) return std::nullopt;
    return fields;
}

Date TodayDate(const std::string& token) {
    const auto fields = DateFields(token);
    Expect(fields.has_value(), "expected a date YYYY-MM-DD, got " + Excerpt(token));
    const auto [y, m, d] = *fields;
    const std::string nonesuch = "no such date " + Excerpt(token);
    // A year is taken as written, never through the century window.
    Expect(y >= conv::kMinYear && y <= conv::kMaxYear, nonesuch);
    try {
        const Date date = conv::DateSerial(y, m, d);
        const auto parts = conv::Split(date);
        Expect(parts.year == y && parts.month == m && parts.day == d, nonesuch);
        return date;
    } catch (const Error&) {
        throw ScriptError(nonesuch);
    }
}

// A quoted name is the text inside the quotes, so that a name can hold a space. A NUL would
// end the name where the system reads it: another file than the one written.
std::string FileName(const std::string& token) {
    std::string name = token;
    if (token.starts_with('"')) {
        const Variant v = Value(token);
        Expect(v.text() != nullptr, "expected a file name, got " + Excerpt(token));
        name = *v.text();
    }
    Expect(name.find('\0') == std::string::npos, "a file name cannot hold a NUL: " + Excerpt(name));
    Expect(!name.empty(), "a file name cannot be empty");
    return name;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string Printable(std::string_view message, int maxChars) {
    std::string out;
    if (AppendEscaped(out, message, maxChars, 0)) out += "...";
    return out;
}

std::string ShownName(std::string_view name) { return Printable(name, kNameChars); }

std::string Excerpt(std::string_view text) {
    std::string out = "\"";
    const bool cut = AppendEscaped(out, text, kExcerptChars, '"');
    out += '"';
    if (cut) out += "...";
    return out;
}

bool IsSkipped(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && IsSpace(line[i])) ++i;
    return i == line.size() || line[i] == '#';
}

Command ParseCommand(const std::string& line) {
    const std::vector<std::string> t = Tokens(line);
    Expect(!t.empty(), "empty command");
    Command c;
    c.source = line;
    while (!c.source.empty() && IsSpace(c.source.back())) c.source.pop_back();
    const std::string verb = Lower(t[0]);
    const size_t n = t.size();
    auto args = [&](size_t low, size_t high) {
        Expect(n - 1 >= low && n - 1 <= high, "wrong number of arguments for " + Excerpt(verb));
    };

    if (verb == "today") {
        args(1, 1);
        c.kind = Command::Kind::Today;
        c.values.emplace_back(TodayDate(t[1]));
    } else if (verb == "locale") {
        args(1, 1);
        c.kind = Command::Kind::Locale;
        c.text = Lower(t[1]);
        Expect(c.text == "dmy" || c.text == "mdy" || c.text == "ymd", "locale is dmy, mdy or ymd");
    } else if (verb == "mode") {
        args(1, 1);
        c.kind = Command::Kind::Mode;
        c.text = Lower(t[1]);
        Expect(c.text == "run" || c.text == "design", "mode is run or design");
    } else if (verb == "new") {
        args(1, 1);
        c.kind = Command::Kind::New;
        c.control = t[1];
        Expect(IsIdentifier(c.control), Excerpt(c.control) + " is not a control name");
    } else if (verb == "load") {
        args(2, 2);
        c.kind = Command::Kind::Load;
        c.control = t[1];
        c.text = FileName(t[2]);
        Expect(IsIdentifier(c.control), Excerpt(c.control) + " is not a control name");
    } else if (verb == "save") {
        args(1, 2);
        c.kind = Command::Kind::Save;
        c.control = t[1];
        if (n == 3) c.text = FileName(t[2]);
    } else if (verb == "set") {
        args(2, 2);
        c.kind = Command::Kind::Set;
        std::tie(c.control, c.member) = Dotted(t[1], "property");
        c.values.push_back(Value(t[2]));
    } else if (verb == "get") {
        args(1, 1);
        c.kind = Command::Kind::Get;
        std::tie(c.control, c.member) = Dotted(t[1], "property");
    } else if (verb == "call") {
        Expect(n >= 2, "wrong number of arguments for " + Excerpt(verb));
        c.kind = Command::Kind::Call;
        std::tie(c.control, c.member) = Dotted(t[1], "method");
        for (size_t i = 2; i < n; ++i) c.values.push_back(Value(t[i]));
    } else if (verb == "focus") {
        args(1, 1);
        if (Lower(t[1]) == "none") {
            c.kind = Command::Kind::FocusNone;
        } else if (t[1].find('.') == std::string::npos) {
            c.kind = Command::Kind::Focus;
            c.control = t[1];
            Expect(IsIdentifier(c.control), Excerpt(c.control) + " is not a control name");
        } else {
            c.kind = Command::Kind::Focus;
            std::tie(c.control, c.member) = Dotted(t[1], "box");
        }
    } else if (verb == "type") {
        args(1, 1);
        c.kind = Command::Kind::Type;
        const Variant v = Value(t[1]);
        Expect(v.text() != nullptr, "type takes a text in double quotes");
        c.text = *v.text();
    } else if (verb == "key") {
        Expect(n >= 2, "wrong number of arguments for " + Excerpt(verb));
        c.kind = Command::Kind::Key;
        c.text = t[1];
        for (size_t i = 2; i < n; ++i) {
            const std::string m = Lower(t[i]);
            if (m == "shift") c.shifts.push_back(1);
            else if (m == "ctrl") c.shifts.push_back(2);
            else if (m == "alt") c.shifts.push_back(4);
            else throw ScriptError("unknown key modifier " + Excerpt(t[i]));
        }
    } else if (verb == "select") {
        args(2, 3);
        c.kind = Command::Kind::Select;
        std::tie(c.control, c.member) = Dotted(t[1], "box");
        c.values.push_back(Variant(Number(t[2], "START")));
        c.values.push_back(Variant(n == 4 ? Number(t[3], "LENGTH") : 0.0));
        for (const Variant& v : c.values) {
            const double x = *v.get_if<double>();
            Expect(x >= 0 && x <= 65535 && x == std::floor(x), "START and LENGTH are whole numbers from 0 to 65535");
        }
    } else if (verb == "resize") {
        args(3, 3);
        c.kind = Command::Kind::Resize;
        c.control = t[1];
        c.values.push_back(Variant(Size(t[2], "WIDTH")));
        c.values.push_back(Variant(Size(t[3], "HEIGHT")));
    } else if (verb == "show") {
        args(1, 1);
        c.kind = Command::Kind::Show;
        c.control = t[1];
    } else if (verb == "on") {
        Expect(n >= 3, "expected: on CONTROL.Event COMMAND");
        c.kind = Command::Kind::On;
        std::tie(c.control, c.member) = Dotted(t[1], "event");
        // Refused before the handler is parsed: a nested `on` would parse its own handler in
        // turn, as deep as the line is long.
        Expect(!conv::NamesEqual(t[2], "on"), "a handler cannot register handlers");
        c.handlerSource = RestAfter(line, 2);
        c.handler = std::make_shared<const Command>(ParseCommand(c.handlerSource));
    } else if (verb == "let") {
        args(2, 2);
        c.kind = Command::Kind::Let;
        c.member = t[1];
        Expect(IsIdentifier(c.member), Excerpt(c.member) + " is not an argument name");
        c.values.push_back(Value(t[2]));
    } else {
        throw ScriptError("unknown command " + Excerpt(t[0]));
    }
    return c;
}

conv::DateOrder LocaleOrder(const Command& locale) noexcept {
    if (locale.text == "mdy") return conv::DateOrder::MonthDayYear;
    if (locale.text == "ymd") return conv::DateOrder::YearMonthDay;
    return conv::DateOrder::DayMonthYear;
}

}  // namespace tarvik::host
