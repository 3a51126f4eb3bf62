#pragma once
// The control surface as every back-end holds it: its size in twips as written,
// held to what the layout can take, its border, colour, font and enabled state,
// and the handler a change of its size runs. What it measures and shows, its
// focus and its container are the back-end's.
#include <cstdint>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

class SurfaceModel : public Surface {
public:
    explicit SurfaceModel(HandlerRunner& handlers) : handlers_(handlers), font_(MakeFont()) {}
    void Build(const ControlDesign& design);

    Twips Width() const override { return width_; }
    Twips Height() const override { return height_; }
    // A size the layout cannot take is held to one it can; the same size again is no change.
    void Size(Twips width, Twips height) override;
    int32_t BorderStyle() const override { return borderStyle_; }
    void SetBorderStyle(int32_t style) override;
    Colour BackColor() const override { return backColor_; }
    void SetBackColor(Colour c) override;
    FontRef Font() const override { return font_; }
    void SetFont(FontRef font) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;

protected:
    // The font's description without a copy of the reference, for the text metrics a
    // layout asks for some twenty times.
    const FontDescription& FontNow() const noexcept { return font_->Description(); }
    // The view was given another size (by its container): Resize runs.
    void Resized(Twips width, Twips height);
    // Runs the surface's Resize.
    virtual void RunResize();

    // Back-end hooks: the size (from `oldWidth` by `oldHeight`), the border, the
    // background or the enabled state the view shows changed. The room the border
    // takes inside the size (ScaleWidth, ScaleHeight) is the back-end's to say.
    virtual void ShowSize(Twips /*oldWidth*/, Twips /*oldHeight*/) {}
    virtual void ShowBorder() {}
    virtual void ShowBackColor() {}
    virtual void ShowEnabled() {}

    HandlerRunner& handlers_;

private:
    Twips width_ = 0, height_ = 0;
    int32_t borderStyle_ = 0;
    Colour backColor_ = 0;
    FontRef font_;
    bool enabled_ = true;
};

// Whether the control takes keys where the focus is (`box`; null: its surface): an
// enabled surface, and for a box an enabled box in an enabled frame, as a window
// system gives keys only to an enabled window whose parents are enabled. On the
// back-end's own (final) constituents, since every keystroke and focus move asks.
template <class SurfaceType, class FrameType, class BoxType>
bool AcceptsKeys(const SurfaceType& surface, const FrameType& frame, const BoxType* box) noexcept {
    if (!surface.Enabled()) return false;
    return box == nullptr || (frame.Enabled() && box->Enabled());
}

}  // namespace tarvik::platform::core
