#pragma once
// The control's event filter on its surface and boxes: every key goes through the
// core's preview order (the control's KeyDown, KeyPress and KeyUp before the box's),
// the QLineEdit itself being the box's default action, and the focus events drive
// the control's focus.
#include <QObject>

#include <tarvik/platform/qt/qt_site.hpp>

namespace tarvik::qt::detail {

class KeyPreview final : public QObject {
public:
    explicit KeyPreview(QtSite::Impl& site) noexcept : site_(site) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtSite::Impl& site_;
};

}  // namespace tarvik::qt::detail
