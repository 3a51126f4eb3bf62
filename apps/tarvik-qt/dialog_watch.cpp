/*
 * Filters the events of the whole application for top-level dialogs being shown or hidden, reports
 * them, and queues an answer to each one shown. The filter returns false throughout, so the
 * dialogs still receive their events normally.
 */
#include "dialog_watch.hpp"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

namespace tarvik::qthost {
namespace {

// A message box names its default button itself; in other dialogs the first child button marked as
// default is taken. Null makes the caller reject the dialog.
QPushButton* DefaultButton(QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) return box->defaultButton();
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault()) return button;
    }
    return nullptr;
}

}  // namespace

DialogWatch::DialogWatch(DialogReports reports) : reports_(std::move(reports)) { qApp->installEventFilter(this); }

DialogWatch::~DialogWatch() { qApp->removeEventFilter(this); }

bool DialogWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    // A dialog embedded in another widget is not a window and is ignored.
    if (dialog == nullptr || !dialog->isWindow()) return false;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (event->type() == QEvent::Hide) {
        if (box == nullptr) reports_.formClosed(dialog->objectName().toStdString());
        return false;
    }
    if (box != nullptr) reports_.messageBox(box->text().toStdString());
    else reports_.formShown(dialog->objectName().toStdString(), dialog->geometry());
    // Answered once its modal loop runs, as a user would.
    QMetaObject::invokeMethod(
        dialog,
        [target = QPointer<QDialog>(dialog)] {
            // The dialog may be destroyed before the queued call runs; the QPointer is then null.
            if (!target) return;
            if (QPushButton* button = DefaultButton(*target)) button->click();
            else target->reject();
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace tarvik::qthost
