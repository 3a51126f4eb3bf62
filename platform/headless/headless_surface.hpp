#pragma once
// The control surface: the core's model, with the headless metrics, focus and container.
#include <span>
#include <string_view>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/surface_model.hpp>
#include <tarvik/platform/headless/headless.hpp>

namespace tarvik::headless::detail {

inline constexpr Twips kSurfaceBorder = 30;

class HeadlessSurface final : public platform::core::SurfaceModel {
public:
    HeadlessSurface(HeadlessSite::Impl& site, platform::core::HandlerRunner& handlers)
        : SurfaceModel(handlers), site_(site) {}

    // The border is drawn inside the size and takes its room there.
    Twips ScaleWidth() const override { return Width() - 2 * Inset(); }
    Twips ScaleHeight() const override { return Height() - 2 * Inset(); }
    Twips TextWidth(std::string_view text) override;
    void PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                   const Variant& defaultMenu) override;
    platform::Constituent* ActiveControl() override;
    Object& Parent() override;
    std::span<platform::Constituent* const> Controls() override;

protected:
    void RunResize() override;
    void ShowEnabled() override;

private:
    Twips Inset() const noexcept { return BorderStyle() != 0 ? kSurfaceBorder : 0; }

    HeadlessSite::Impl& site_;
};

}  // namespace tarvik::headless::detail
