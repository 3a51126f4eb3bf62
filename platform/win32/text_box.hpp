#pragma once
// The text box as a borderless single-line EDIT control that mirrors the core's model.
#include <windows.h>

#include <optional>
#include <string>

#include <tarvik/platform/core/text_box_model.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include "solid_brush.hpp"
#include "window_constituent.hpp"

namespace tarvik::win32::detail {

class WindowTextBox final : public WindowConstituent<platform::core::TextBoxModel> {
public:
    WindowTextBox(WindowSite::Impl& site, Box box);
    using TextBoxModel::Build;
    // The EDIT, as the model is now; until then each change stays in the model.
    void CreateView(HWND frame);

    void SetFocus() override;

    HWND Window() const noexcept { return window_; }
    WindowSite::Impl& Site() const noexcept { return site_; }
    // The EDIT's own handling of a message, behind the key preview.
    LRESULT Default(UINT message, WPARAM w, LPARAM l);
    // EN_CHANGE: a notice only when the text really changed.
    void OnEditChanged();
    // WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC from the frame.
    HBRUSH Paint(HDC dc);
    // What the model changed, onto the EDIT (the site applies it when its updates are applied).
    void ApplyPlace() noexcept;
    void ApplySelection() noexcept;

protected:
    void OnPlaced() override;
    void OnEnabledChanged() override;
    void ShowText() override;
    void ShowSelection() override;
    void ShowLocked() override;
    void ShowColours() override;
    void ShowFont() override;
    platform::core::Selection ReadSelection() const override;

private:
    platform::core::Selection EditSelection() const;  // asks the EDIT
    const std::wstring& EditText() const;             // the EDIT's text, read once after each change

    HWND window_ = nullptr;
    WNDPROC editProc_ = nullptr;
    bool writing_ = false;
    SolidBrush brush_;
    RECT placed_{};                                           // the EDIT's rectangle as last applied
    mutable std::optional<platform::core::Selection> shown_;  // the EDIT's selection, when known
    // The EDIT's text, when known: it changes only in the EDIT's own handling of a
    // message that may move the selection, or in a write of the model's.
    mutable std::optional<std::wstring> editText_;
    bool selectionPending_ = false;
    unsigned selectionWrites_ = 0;
    int editing_ = 0;  // depth of the EDIT's own handling of input
};

}  // namespace tarvik::win32::detail
