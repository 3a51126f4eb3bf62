/*
 * Mirrors a label model in a QLabel in two steps: a change in the model only marks the caption,
 * place or look as stale and tells the site, and ApplyUpdates later writes the marked parts to the
 * widget.
 */
#pragma once
// The label as a QLabel on the frame that mirrors the core's model.
#include <QLabel>
#include <QPointer>

#include <tarvik/platform/core/label_model.hpp>
#include "qt_constituent.hpp"

namespace tarvik::qt::detail {

class QtLabel final : public QtConstituent<platform::core::LabelModel> {
public:
    explicit QtLabel(QtSite::Impl& site) noexcept : QtConstituent(site) {}
    void CreateView(QWidget* frame);
    QLabel* View() const noexcept { return label_; }
    void ApplyUpdates();
    // Only marks: the caller has to report the change to the site.
    void PlaceAll() noexcept { placeDirty_ = true; }

protected:
    Twips MeasureCaption(const FontDescription& font, std::string_view caption) const override;
    void ShowCaption(bool changed) override;
    void ShowColours() override;
    void ShowFont() override;
    void OnPlaced() override;
    void OnEnabledChanged() override;

private:
    void Changed() noexcept;

    QPointer<QLabel> label_;
    bool captionDirty_ = false, placeDirty_ = false, lookDirty_ = false;
};

}  // namespace tarvik::qt::detail
