// The frame: the core's model as a QFrame on the surface.
#include "qt_picture_box.hpp"

#include <QPalette>

#include "qt_site_impl.hpp"

namespace tarvik::qt::detail {

void QtPictureBox::CreateView(QWidget* surface) {
    frame_ = new QFrame(surface);
    frame_->setObjectName(QString::fromUtf8(Name().data(), static_cast<qsizetype>(Name().size())));
    frame_->setAutoFillBackground(true);
    placeDirty_ = lookDirty_ = true;
}

void QtPictureBox::Changed() noexcept { site_.updates.Changed(); }

// The border moves the inside of the frame, and so everything on it.
void QtPictureBox::ShowBorder() {
    lookDirty_ = true;
    // ClientOffset depends on the border style, so the boxes and labels need new pixel positions
    // although their places in the model stay the same. PlaceAll only marks them; Changed then
    // reports it all at once.
    site_.PlaceAll();
    Changed();
}

void QtPictureBox::ShowBackColor() {
    lookDirty_ = true;
    Changed();
}

void QtPictureBox::OnPlaced() {
    placeDirty_ = true;
    Changed();
}

void QtPictureBox::OnEnabledChanged() {
    lookDirty_ = true;
    Changed();
}

void QtPictureBox::ApplyUpdates() {
    if (!frame_) return;
    if (lookDirty_) {
        lookDirty_ = false;
        if (BorderStyle() != 0) {
            // This draws a flat line one pixel wide, the same pixel that ClientOffset keeps free
            // for it.
            frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
            frame_->setLineWidth(1);
        } else {
            frame_->setFrameStyle(QFrame::NoFrame);
        }
        QPalette palette = frame_->palette();
        palette.setColor(QPalette::Window, ColorOf(BackColor()));
        // A plain QFrame draws its line in the WindowText colour, so this sets the border's
        // colour, not that of a text.
        palette.setColor(QPalette::WindowText, ColorOf(platform::kWindowText));
        frame_->setPalette(palette);
        frame_->setEnabled(enabled_);
    }
    if (placeDirty_) {
        placeDirty_ = false;
        // The model places the frame from the inside of the surface, Qt from the widget's corner.
        const QRect r = PixelRect().translated(site_.surface.ClientOffset());
        if (frame_->geometry() != r) frame_->setGeometry(r);
    }
}

}  // namespace tarvik::qt::detail
