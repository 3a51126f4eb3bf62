// The framework's message boxes: a QMessageBox with the text, no icon, one OK
// button and the application's caption, shown modally.
#include <QGuiApplication>
#include <QMessageBox>

#include <tarvik/platform/qt/qt_site.hpp>
#include "qt_site_impl.hpp"

namespace tarvik::qt {
namespace {

std::optional<QString>& Caption() {
    static std::optional<QString> caption;
    return caption;
}

}  // namespace

void SetMessageBoxCaption(QString caption) { Caption() = std::move(caption); }

// The box takes Qt's focus for as long as it is up; no control's focus moves, and
// the widgets are brought back to it afterwards.
void QtSite::MsgBox(std::string_view prompt) {
    impl_->RunModal([&] {
        QWidget* owner = impl_->surface.View() ? impl_->surface.View()->window() : nullptr;
        QMessageBox box(owner);
        box.setIcon(QMessageBox::NoIcon);
        box.setTextFormat(Qt::PlainText);
        box.setText(QString::fromUtf8(prompt.data(), static_cast<qsizetype>(prompt.size())));
        box.setWindowTitle(Caption().value_or(QGuiApplication::applicationDisplayName()));
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
    });
}

}  // namespace tarvik::qt
