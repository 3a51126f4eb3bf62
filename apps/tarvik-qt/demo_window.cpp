/*
 * Builds the form, the properties panel and the log, and ties them together through signals. Place
 * creates and configures each control, and Watch then sends its events to the log and, for the
 * control in lastFocused_, also to the panel. Application-wide focus changes update lastFocused_,
 * which the Reset and Acerca_De buttons act on as well. Saving and loading move one bag per
 * control, matched by object name.
 */
#include "demo_window.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <tarvik/control/tarvik.hpp>

namespace tarvik::qtdemo {

namespace {

QString KeyArguments(const char* event, short code, short shift) {
    return QString("%1 KeyCode=%2 Shift=%3").arg(event).arg(code).arg(shift);
}

}  // namespace

DemoWindow::DemoWindow(const demo::FormBags& bags)
    : neutral_(new QLineEdit(this)), properties_(new DemoProperties(this)), log_(new QPlainTextEdit(this)) {
    setWindowTitle("tarvik-qt demo: date controls on a form");
    auto* form = new QFormLayout;
    // Day first with one-digit day and month; month first with two digits and "-".
    form->addRow("Fecha", Place(kControlNames[0], tvEspañol, Uno, "/", bags));
    form->addRow("Date", Place(kControlNames[1], tvAmericano, Dos, "-", bags));
    neutral_->setObjectName("Neutral");
    form->addRow("Neutral", neutral_);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* text, auto action) {
        auto* b = new QPushButton(text, this);
        b->setFocusPolicy(Qt::NoFocus);  // the focus stays in the form, as the keys expect
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    };
    button("Reset", [this] {
        if (lastFocused_) lastFocused_->Reset();
    });
    button("Acerca_De", [this] {
        if (lastFocused_) lastFocused_->Acerca_De();
    });
    button("Guardar…", [this] { SaveForm(); });
    button("Cargar…", [this] { LoadForm(); });
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    left->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(properties_);
    log_->setReadOnly(true);
    // Beyond 500 lines the oldest are dropped, which bounds the log in a long session.
    log_->setMaximumBlockCount(500);
    log_->setFocusPolicy(Qt::NoFocus);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addWidget(log_);

    // Connected only after the controls are configured, so events from their initial settings do
    // not reach the log or the panel.
    for (qt::DateEntry* entry : controls_) Watch(*entry);
    // The signal belongs to the application, so it reports every focus change; passing this as
    // context ends the connection with the window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
    setTabOrder(controls_[0], controls_[1]);
    setTabOrder(controls_[1], neutral_);
    // Gives the buttons and the panel a target before any control has had the focus.
    lastFocused_ = controls_.front();
    properties_->Follow(lastFocused_);
}

qt::DateEntry* DemoWindow::Place(const char* name, int formato, int digitosDiaMes, const char* separador,
                                 const demo::FormBags& bags) {
    auto* entry = new qt::DateEntry(this);
    // The object name doubles as the key of the control's bag in SaveForm and LoadForm.
    entry->setObjectName(name);
    controls_.push_back(entry);
    // Connected ahead of Load, so that a failure while loading is logged too.
    connect(entry, &qt::DateEntry::Failed, this, [this, entry](const QString& where, int number, const QString& what) {
        Log(QString("%1: error %2 in %3: %4").arg(entry->objectName()).arg(number).arg(where, what));
    });
    if (const bag::MemoryBag* stored = demo::BagOf(bags, name)) {
        // The stored bag is const here, so Load is given a copy of its own.
        bag::MemoryBag copy = *stored;
        entry->Load(copy);
        // A stored bag takes the place of the demo's settings; those below apply only to a control
        // without one.
        return entry;
    }
    entry->setFormato(formato);
    entry->setDigitosDiaMes(digitosDiaMes);
    entry->setSeparador(separador);
    return entry;
}

void DemoWindow::Watch(qt::DateEntry& entry) {
    qt::DateEntry* e = &entry;
    const auto logged = [this, e](const QString& what) {
        Log(e->objectName() + ": " + what);
        // The panel shows just this control, so events of the other need no refresh. Asking from
        // inside an event is fine because Refresh defers the reading.
        if (e == lastFocused_) properties_->Refresh();
    };
    connect(e, &qt::DateEntry::Change, this, [logged] { logged("Change"); });
    connect(e, &qt::DateEntry::KeyDown, this,
            [logged](short& code, short& shift) { logged(KeyArguments("KeyDown", code, shift)); });
    connect(e, &qt::DateEntry::KeyPress, this,
            [logged](short& ascii) { logged(QString("KeyPress KeyAscii=%1").arg(ascii)); });
    connect(e, &qt::DateEntry::KeyUp, this,
            [logged](short& code, short& shift) { logged(KeyArguments("KeyUp", code, shift)); });
    connect(e, &qt::DateEntry::PropertyChanged, this,
            [logged](const QString& name) { logged("PropertyChanged " + name); });
}

// The panel follows the control the focus moved into; the neutral field leaves it on
// the last one.
void DemoWindow::FocusMoved(QWidget* now) {
    // isAncestorOf is false for the widget itself, so this matches focus landing on a child inside
    // the control. now is null when the focus leaves the application, and the last control is then
    // kept.
    for (qt::DateEntry* entry : controls_)
        if (now && entry->isAncestorOf(now) && entry != lastFocused_) {
            lastFocused_ = entry;
            properties_->Follow(entry);
        }
    // Runs also when the control stays the same, since leaving it may have changed its values.
    // After a Follow it merges with the refresh already queued.
    properties_->Refresh();
}

void DemoWindow::Log(const QString& line) { log_->appendPlainText(line); }

void DemoWindow::FocusFirst() {
    // Starting from the neutral field makes the next step a real focus change into the first
    // control, with the events that brings.
    neutral_->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();  // what the window's activation posted
    controls_.front()->TakeFocus();
}

void DemoWindow::SaveForm() {
    const QString file = QFileDialog::getSaveFileName(this, "Guardar el formulario", {}, "Bags (*.bags)");
    // The dialog returns an empty name when it is cancelled.
    if (file.isEmpty()) return;
    // The bags are gathered from all the controls before anything is written, so one failing Save
    // leaves no partial form file.
    demo::FormBags bags;
    for (qt::DateEntry* entry : controls_) {
        bag::MemoryBag saved;
        if (!entry->Save(saved)) return;  // the error is in the log; the file stays as it was
        bags.emplace_back(entry->objectName().toStdString(), std::move(saved));
    }
    try {
        demo::WriteFormFile(file.toStdString(), bags);
        Log("saved " + file);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void DemoWindow::LoadForm() {
    const QString file = QFileDialog::getOpenFileName(this, "Cargar un formulario", {}, "Bags (*.bags)");
    if (file.isEmpty()) return;
    try {
        const std::vector<std::string_view> names(std::begin(kControlNames), std::end(kControlNames));
        // The whole file is read before the first control is touched, so a read error leaves the
        // form as it was. A control that has no bag in the file keeps its present state.
        const demo::FormBags bags = demo::ReadFormFile(file.toStdString(), names);
        for (qt::DateEntry* entry : controls_)
            if (const bag::MemoryBag* stored = demo::BagOf(bags, entry->objectName().toStdString())) {
                bag::MemoryBag copy = *stored;
                entry->Load(copy);
            }
        Log("loaded " + file);
        properties_->Refresh();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

}  // namespace tarvik::qtdemo
