// The label: the core's model shown by a QLabel with no background of its own.
#include "qt_label.hpp"

#include <QPalette>

#include "qt_site_impl.hpp"

namespace tarvik::qt::detail {

void QtLabel::CreateView(QWidget* frame) {
    label_ = new QLabel(frame);
    label_->setObjectName(QString::fromUtf8(Name().data(), static_cast<qsizetype>(Name().size())));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setContentsMargins(0, 0, 0, 0);
    label_->setMargin(0);
    label_->setIndent(0);
    // The new QLabel shows nothing of the model yet, so all three parts are due at the next
    // ApplyUpdates.
    captionDirty_ = placeDirty_ = lookDirty_ = true;
}

void QtLabel::Changed() noexcept { site_.updates.Changed(); }

Twips QtLabel::MeasureCaption(const FontDescription& font, std::string_view caption) const {
    return MeasureText(font, caption);
}

// A self-sizing label may have changed its width with its caption.
void QtLabel::ShowCaption(bool changed) {
    // A caption change still waiting to be shown stays marked when this call reports none.
    captionDirty_ = captionDirty_ || changed;
    placeDirty_ = true;
    Changed();
}

void QtLabel::ShowColours() {
    lookDirty_ = true;
    Changed();
}

void QtLabel::ShowFont() {
    lookDirty_ = true;
    placeDirty_ = true;
    Changed();
}

void QtLabel::OnPlaced() {
    placeDirty_ = true;
    Changed();
}

void QtLabel::OnEnabledChanged() {
    lookDirty_ = true;
    Changed();
}

void QtLabel::ApplyUpdates() {
    // Null before CreateView and again once the frame has deleted the label; the marks then stay
    // set.
    if (!label_) return;
    if (captionDirty_) {
        captionDirty_ = false;
        label_->setText(QString::fromUtf8(Caption().data(), static_cast<qsizetype>(Caption().size())));
    }
    if (placeDirty_) {
        placeDirty_ = false;
        // The label is a child of the frame, whose border is not part of the model's coordinates:
        // with a border, a rectangle at (0, 0) lands at (1, 1).
        const QRect r = PixelRect().translated(site_.picture1.ClientOffset());
        if (label_->geometry() != r) label_->setGeometry(r);
    }
    if (lookDirty_) {
        lookDirty_ = false;
        // Starting from the label's present palette changes the text colour alone.
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, ColorOf(ForeColor()));
        label_->setPalette(palette);
        // Without a font in the model the QLabel keeps the one it has.
        if (font_) label_->setFont(QFontOf(font_->Description()));
        label_->setEnabled(enabled_);
    }
}

}  // namespace tarvik::qt::detail
