#pragma once
// The control surface as the in-place window, mirroring the core's model.
#include <windows.h>

#include <span>
#include <string_view>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/surface_model.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/win32/window_site.hpp>
#include "units.hpp"

namespace tarvik::win32::detail {

class WindowSurface final : public platform::core::SurfaceModel {
public:
    WindowSurface(WindowSite::Impl& site, platform::core::HandlerRunner& handlers)
        : SurfaceModel(handlers), site_(site) {}
    using SurfaceModel::Build;
    // The window, as the model is now; until then each change stays in the model.
    void CreateView(HWND parking);

    Twips ScaleWidth() const override { return Width() - 2 * BorderPixels() * TwipsPerPixelX(); }
    Twips ScaleHeight() const override { return Height() - 2 * BorderPixels() * TwipsPerPixelY(); }
    Twips TextWidth(std::string_view text) override;
    void PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                   const Variant& defaultMenu) override;
    platform::Constituent* ActiveControl() override;
    Object& Parent() override;
    std::span<platform::Constituent* const> Controls() override;

    HWND Window() const noexcept { return window_; }
    // The container sized the window: Resize runs when the size in twips changed.
    void Sized(int widthPixels, int heightPixels);
    void Paint(HDC dc, const RECT& client);
    // The sunken edge's thickness on each side.
    int BorderPixels() const noexcept { return BorderStyle() != 0 ? GetSystemMetrics(SM_CXEDGE) : 0; }

protected:
    void ShowSize(Twips oldWidth, Twips oldHeight) override;
    void ShowBorder() override;
    void ShowBackColor() override;
    void ShowEnabled() override;

private:
    WindowSite::Impl& site_;
    HWND window_ = nullptr;
    bool sizing_ = false;
};

}  // namespace tarvik::win32::detail
