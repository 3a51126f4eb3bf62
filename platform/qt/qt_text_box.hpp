#pragma once
// The text box as a frameless QLineEdit that mirrors the core's model.
#include <QKeyEvent>
#include <QPointer>

#include <cstdint>

#include <tarvik/platform/core/text_box_model.hpp>
#include <tarvik/platform/framework.hpp>
#include "qt_box_edit.hpp"
#include "qt_constituent.hpp"

namespace tarvik::qt::detail {

class QtTextBox final : public QtConstituent<platform::core::TextBoxModel> {
public:
    QtTextBox(QtSite::Impl& site, Box box);
    using TextBoxModel::Build;
    // The QLineEdit, as the model is now, on the frame.
    void CreateView(QWidget* frame);

    void SetFocus() override;

    BoxEdit* Edit() const noexcept { return edit_; }
    // The QLineEdit's own handling of a key, behind the key preview.
    void Default(QKeyEvent* event);
    // Types one character the preview let through, as the QLineEdit takes a key.
    void TypeChar(int16_t keyAscii);
    // Left or Right alone on a selection collapses it to its start or end.
    bool CollapsedSelection(int16_t keyCode, bool shifted);
    // What the model changed, onto the QLineEdit (the site decides when).
    void ApplyUpdates();
    void PlaceAll() noexcept { placeDirty_ = true; }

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
    void Changed() noexcept;
    platform::core::Selection EditSelection() const;
    void ApplyText();
    void ApplySelection();
    void UserEdited(const QString& text);

    QPointer<BoxEdit> edit_;
    bool writing_ = false;
    int editing_ = 0;  // depth of the QLineEdit's own handling of input
    unsigned selectionWrites_ = 0;
    bool textDirty_ = false, selectionDirty_ = false, placeDirty_ = false, lookDirty_ = false;
};

}  // namespace tarvik::qt::detail
