// A form of the server's own (the About form) as a modal QDialog: a frameless
// window drawn from its elements, its command buttons as QPushButtons, Enter and
// Esc pressing the default and the cancel button, closed when the form unloads.
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

#include <tarvik/platform/form.hpp>
#include <tarvik/platform/key_codes.hpp>
#include "qt_site_impl.hpp"
#include "qt_units.hpp"

namespace tarvik::qt::detail {
namespace {

using platform::FormElement;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An element's place on the form: its own offset plus those of the elements it sits in.
QPoint Origin(const platform::Form& form, const FormElement& element) {
    QPoint origin(0, 0);
    const FormElement* at = &element;
    for (int depth = 0; depth < 16 && !at->container.empty(); ++depth) {
        const auto elements = form.Elements();
        const auto outer = std::find_if(elements.begin(), elements.end(),
                                        [&](const FormElement& e) { return e.name == at->container; });
        if (outer == elements.end()) break;
        origin += QPoint(PixelsX(outer->left), PixelsY(outer->top));
        at = &*outer;
    }
    return origin;
}

QRect Bounds(const platform::Form& form, const FormElement& e) {
    return PixelRectOf(e.left, e.top, e.width, e.height).translated(Origin(form, e));
}

QFont ElementFont(const FormElement& e) { return QFontOf(e.font.value_or(FontDescription{})); }

// A wide line is drawn inside its width: its pixels run right of and below the line as given.
void PaintLine(QPainter& painter, QPoint from, QPoint to, const FormElement& e) {
    painter.setPen(QPen(ColorOf(e.foreColor), 1));
    const bool flat = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    for (int i = 0; i < std::max(e.borderWidth, 1); ++i) {
        const QPoint step = flat ? QPoint(0, i) : QPoint(i, 0);
        painter.drawLine(from + step, to + step);
    }
}

void PaintElement(QPainter& painter, const platform::Form& form, const FormElement& e) {
    const QRect r = Bounds(form, e);
    switch (e.kind) {
    case FormElement::Kind::PictureBox: painter.fillRect(r, ColorOf(e.backColor)); return;
    case FormElement::Kind::Label: {
        painter.fillRect(r, ColorOf(e.backColor));
        painter.setFont(ElementFont(e));
        painter.setPen(ColorOf(e.foreColor));
        const int align = e.alignment == 1 ? Qt::AlignRight : e.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(r, align | Qt::AlignTop | Qt::TextWordWrap, FromUtf8(e.caption));
        return;
    }
    case FormElement::Kind::Line: {
        // A line's width and height are its second point.
        const QPoint o = Origin(form, e);
        PaintLine(painter, o + QPoint(PixelsX(e.left), PixelsY(e.top)), o + QPoint(PixelsX(e.width), PixelsY(e.height)),
                  e);
        return;
    }
    case FormElement::Kind::CommandButton: return;
    }
}

class FormDialog final : public QDialog {
public:
    explicit FormDialog(platform::Form& form) : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), form_(form) {
        setObjectName(QString::fromUtf8(form.Name().data(), static_cast<qsizetype>(form.Name().size())));
        setModal(true);
        for (const FormElement& e : form.Elements()) {
            if (e.kind != FormElement::Kind::CommandButton) continue;
            auto* button = new QPushButton(FromUtf8(e.caption), this);
            button->setObjectName(FromUtf8(e.name));
            button->setGeometry(Bounds(form, e));
            button->setFont(ElementFont(e));
            button->setAutoDefault(false);
            button->setDefault(e.isDefault);
            const std::string name = e.name;
            connect(button, &QPushButton::clicked, this, [this, name] {
                form_.Click(name);
                CloseIfUnloaded();
            });
            if (e.isDefault) button->setFocus(Qt::OtherFocusReason);
        }
    }

    // Closing the window closes the form as Esc does.
    void reject() override {
        form_.KeyPress(platform::keys::kEscape);
        CloseIfUnloaded();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: form_.KeyPress(platform::keys::kEnter); break;
        case Qt::Key_Escape: form_.KeyPress(platform::keys::kEscape); break;
        default: QDialog::keyPressEvent(event); return;
        }
        CloseIfUnloaded();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const FormElement& e : form_.Elements()) PaintElement(painter, form_, e);
    }

private:
    void CloseIfUnloaded() {
        if (!form_.IsLoaded()) done(0);
    }

    platform::Form& form_;
};

}  // namespace

void RunModalForm(QtSite::Impl&, platform::Form& form) {
    form.Load(ScreenWidthTwips(), ScreenHeightTwips());
    {
        FormDialog dialog(form);
        dialog.setGeometry(PixelRectOf(form.Left(), form.Top(), form.Width(), form.Height()));
        if (form.IsLoaded()) dialog.exec();
    }
    // A form left loaded (its event loop ended another way): close it as the user would.
    if (form.IsLoaded()) form.KeyPress(platform::keys::kEscape);
}

}  // namespace tarvik::qt::detail
