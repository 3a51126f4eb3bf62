#include <tarvik/platform/core/surface_model.hpp>

#include <utility>

#include <tarvik/platform/core/element.hpp>
#include <tarvik/platform/core/layout_bounds.hpp>

namespace tarvik::platform::core {

void SurfaceModel::Build(const ControlDesign& design) {
    width_ = design.width;
    height_ = design.height;
    borderStyle_ = 0;
    backColor_ = design.backColor;
    font_ = MakeFont();
    enabled_ = true;
}

void SurfaceModel::Size(Twips width, Twips height) {
    width = HeldSurfaceTwips(width);
    height = HeldSurfaceTwips(height);
    if (SameTwips(width, width_) && SameTwips(height, height_)) return;
    const Twips oldWidth = std::exchange(width_, width);
    const Twips oldHeight = std::exchange(height_, height);
    ShowSize(oldWidth, oldHeight);
    RunResize();
}

void SurfaceModel::Resized(Twips width, Twips height) {
    width_ = width;
    height_ = height;
    RunResize();
}

void SurfaceModel::RunResize() {
    handlers_("UserControl_Resize", [](ControlHandlers& h) { h.UserControl_Resize(); });
}

void SurfaceModel::SetBorderStyle(int32_t style) {
    borderStyle_ = style;
    ShowBorder();
}

void SurfaceModel::SetBackColor(Colour c) {
    backColor_ = c;
    ShowBackColor();
}

void SurfaceModel::SetFont(FontRef font) {
    RequireLayableFont(font);
    font_ = std::move(font);
}

void SurfaceModel::SetEnabled(bool enabled) {
    enabled_ = enabled;
    ShowEnabled();
}

}  // namespace tarvik::platform::core
