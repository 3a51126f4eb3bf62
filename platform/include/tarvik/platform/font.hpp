#pragma once
// A font object. The surface owns one and every constituent shares it: a font
// write hands the same object around, it never copies one.
#include <memory>
#include <string>

#include <tarvik/platform/variant.hpp>

namespace tarvik {

// The largest font size, in points. A row of that font stays far inside what the layout's
// single-precision geometry holds exactly (2^24 twips), whatever the back-end's characters.
inline constexpr double kMaxFontSize = 4096;
// A size a font may take: above 0 and at most kMaxFontSize (so neither infinite nor NaN).
constexpr bool IsFontSize(double size) noexcept { return size > 0 && size <= kMaxFontSize; }

struct FontDescription {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

class Font final : public Object {
public:
    Font() = default;
    explicit Font(FontDescription d) : desc_(std::move(d)) {}

    std::string_view TypeName() const override { return "Font"; }
    Variant Get(std::string_view member) override;
    void Let(std::string_view member, const Variant& value) override;
    Variant DefaultValue() override { return Variant(desc_.name); }

    const FontDescription& Description() const noexcept { return desc_; }
    FontDescription& Description() noexcept { return desc_; }

private:
    FontDescription desc_;
};

using FontRef = std::shared_ptr<Font>;

inline FontRef MakeFont(FontDescription d = {}) { return std::make_shared<Font>(std::move(d)); }

}  // namespace tarvik
