#pragma once
// The label as every back-end holds it: its caption, which a self-sizing label
// takes the width of, its colour and font, and its members by name.
#include <cstdint>
#include <string>
#include <string_view>

#include <tarvik/platform/constituent_members.hpp>
#include <tarvik/platform/core/element.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/system_colours.hpp>

namespace tarvik::platform::core {

class LabelModel : public Element<Label> {
public:
    void Build(const LabelDesign& design, FontRef font);

    std::string_view TypeName() const override { return "Label"; }
    Variant DefaultValue() override { return Variant(caption_); }
    const std::string& Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override;
    Colour ForeColor() const noexcept { return foreColor_; }

protected:
    uint32_t Supported() const noexcept override;
    Variant GetMember(Member m) override;
    void LetMember(Member m, const Variant& value) override;

    // Back-end hooks: the width of a caption in a font; the caption was written
    // (`changed`: to another text), or its colour or font changed.
    virtual Twips MeasureCaption(const FontDescription& font, std::string_view caption) const = 0;
    virtual void ShowCaption(bool /*changed*/) {}
    virtual void ShowColours() {}
    virtual void ShowFont() {}

private:
    // A self-sizing label takes its caption's width; its height stays as set.
    void FitCaption();

    std::string caption_;
    bool autoSize_ = false;
    Colour foreColor_ = kButtonText;
};

}  // namespace tarvik::platform::core
