#pragma once
// The frame (Picture1) as a child window of the surface, mirroring the core's model.
#include <windows.h>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/picture_box_model.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include "window_constituent.hpp"

namespace tarvik::win32::detail {

class WindowPictureBox final : public WindowConstituent<platform::core::PictureBoxModel> {
public:
    WindowPictureBox(WindowSite::Impl& site, platform::core::HandlerRunner& handlers) noexcept
        : WindowConstituent(site, handlers) {}
    using PictureBoxModel::Build;
    // The window, as the model is now; until then each change stays in the model.
    void CreateView(HWND surface);

    HWND Window() const noexcept { return window_; }
    void Paint(HDC dc, const RECT& client);
    void ApplyPlace() noexcept;

protected:
    void OnPlaced() override;
    void OnEnabledChanged() override;
    void ShowBorder() override;
    void ShowBackColor() override;

private:
    HWND window_ = nullptr;
    RECT placed_{};  // the window's rectangle as last applied
};

}  // namespace tarvik::win32::detail
