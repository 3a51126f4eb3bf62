#pragma once
// The frame (Picture1) as a QFrame child of the surface that holds the boxes and
// labels, mirroring the core's model. Its border is the flat one, a single line
// round it that the boxes never cover.
#include <QFrame>
#include <QPoint>
#include <QPointer>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/picture_box_model.hpp>
#include "qt_constituent.hpp"

namespace tarvik::qt::detail {

class QtPictureBox final : public QtConstituent<platform::core::PictureBoxModel> {
public:
    QtPictureBox(QtSite::Impl& site, platform::core::HandlerRunner& handlers) noexcept
        : QtConstituent(site, handlers) {}
    void CreateView(QWidget* surface);
    QFrame* View() const noexcept { return frame_; }
    // Where the frame's inside begins: its children are placed from there.
    QPoint ClientOffset() const noexcept { return BorderStyle() != 0 ? QPoint(1, 1) : QPoint(0, 0); }
    void ApplyUpdates();
    void OnPlacedAgain() noexcept { placeDirty_ = true; }

protected:
    void ShowBorder() override;
    void ShowBackColor() override;
    void OnPlaced() override;
    void OnEnabledChanged() override;

private:
    void Changed() noexcept;

    QPointer<QFrame> frame_;
    bool placeDirty_ = false, lookDirty_ = false;
};

}  // namespace tarvik::qt::detail
