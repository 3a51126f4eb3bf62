#pragma once
// The label as a caption drawn on the frame, mirroring the core's model.
#include <windows.h>

#include <string_view>

#include <tarvik/platform/core/label_model.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include "window_constituent.hpp"

namespace tarvik::win32::detail {

class WindowLabel final : public WindowConstituent<platform::core::LabelModel> {
public:
    explicit WindowLabel(WindowSite::Impl& site) noexcept : WindowConstituent(site) {}
    void Build(const platform::LabelDesign& design, FontRef font);
    // The frame's window is there: the label is drawn where the model places it.
    void CreateView() noexcept;

    // Drawn on the frame with no background of its own.
    void Paint(HDC dc) const;
    // Adds the old and new rectangles of a change to `repaint`, the region of the
    // frame to invalidate; false when there is no change.
    bool TakePaint(HRGN repaint) noexcept;

protected:
    void OnPlaced() override;
    Twips MeasureCaption(const FontDescription& font, std::string_view caption) const override;
    void ShowCaption(bool changed) override;
    void ShowColours() override { Invalidate(); }
    void ShowFont() override { Invalidate(); }

private:
    void Invalidate();

    RECT painted_{};  // where the frame last drew it, or was asked to
    bool repaint_ = false;
};

// The labels' changes onto the frame, as one invalidation: each is a trip to the system.
void ApplyLabelPaints(WindowLabel& first, WindowLabel& second, HWND frame) noexcept;

}  // namespace tarvik::win32::detail
