#pragma once
// The picture box (the frame that holds the boxes and labels) as every back-end
// holds it: its border, colours and members by name, and the handler a change
// of its size runs. Its border is drawn inside it and takes no room.
#include <cstdint>
#include <string_view>

#include <tarvik/platform/constituent_members.hpp>
#include <tarvik/platform/core/element.hpp>
#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/system_colours.hpp>

namespace tarvik::platform::core {

class PictureBoxModel : public Element<PictureBox> {
public:
    explicit PictureBoxModel(HandlerRunner& handlers) noexcept : handlers_(handlers) {}
    void Build(const PictureBoxDesign& design, FontRef font);

    std::string_view TypeName() const override { return "PictureBox"; }
    Twips ScaleWidth() const override { return width_; }
    Twips ScaleHeight() const override { return height_; }
    int32_t BorderStyle() const override { return borderStyle_; }
    void SetBorderStyle(int32_t style) override;
    Colour BackColor() const override { return backColor_; }
    void SetBackColor(Colour c) override;

protected:
    uint32_t Supported() const noexcept override;
    Variant GetMember(Member m) override;
    void LetMember(Member m, const Variant& value) override;
    void OnSizeChanged() override;

    // Back-end hooks: the border or the background the view shows changed.
    virtual void ShowBorder() {}
    virtual void ShowBackColor() {}

private:
    HandlerRunner& handlers_;
    int32_t borderStyle_ = 0;
    Colour backColor_ = kWindowBackground;
    Colour foreColor_ = kWindowText;
};

}  // namespace tarvik::platform::core
