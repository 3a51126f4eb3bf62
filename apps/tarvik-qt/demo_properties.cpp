/*
 * Builds one row for each listed member and stores in readers_ a closure that copies that member
 * from the followed control into its widget. Edits travel the other way at once, from the widget's
 * signal to Put. Follow changes the control, and Refresh queues one ReadAll, which runs all the
 * closures after control has returned to the event loop.
 */
#include "demo_properties.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/server/type_library.hpp>

namespace tarvik::qtdemo {

namespace {

// The forms of the date, read only, then the settings the user may change here.
constexpr const char* kReadings[] = {"Text", "DText", "SQL", "Crystal", "Dia", "Mes", "Año", "SelStart"};
constexpr const char* kSettings[] = {"Formato",    "DigitosDiaMes", "DigitosAño", "Separador",
                                     "Appearance", "BorderStyle",   "AutoSize",   "Alignment",
                                     "AlignmentV", "Locked",        "Enabled",    "SelFocus"};

// As the scripted host prints a value: "texto", #1998-04-15#, True.
QString Shown(const Variant& value) { return QString::fromStdString(bag::PrintValue(value)); }

// A value that does not convert becomes -1, so that no Error escapes from a reader into Qt's event
// loop.
int32_t Number(const Variant& value) {
    try {
        return conv::ToI4(value);
    } catch (const Error&) {
        return -1;
    }
}

}  // namespace

DemoProperties::DemoProperties(QWidget* parent) : QWidget(parent), heading_(new QLabel(this)) {
    auto* layout = new QFormLayout(this);
    layout->addRow(heading_);
    for (const char* name : kReadings) AddReading(*layout, name);
    for (const char* name : kSettings) AddSetting(*layout, name);
    // Stays disabled until Follow supplies a control.
    setEnabled(false);
}

void DemoProperties::AddReading(QFormLayout& layout, const char* name) {
    auto* value = new QLabel(this);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout.addRow(QString::fromUtf8(name), value);
    // The closure uses entry_ unchecked because ReadAll tests it first. Keeping the bare name
    // pointer works since the names are string literals.
    readers_.push_back([this, value, name] { value->setText(Shown(entry_->Get(name))); });
}

void DemoProperties::AddSetting(QFormLayout& layout, const char* name) {
    const server::Member* member = server::MemberNamed(name);
    const QString label = QString::fromUtf8(name);
    // The member's described type picks the editor: a list for an enumeration, a check box for a
    // Boolean, and a one-character field for the rest, including a name the description does not
    // know.
    if (const server::Enumeration* enumeration = member ? server::EnumerationOf(member->type) : nullptr) {
        auto* box = new QComboBox(this);
        // Each item carries its constant as data, so reading and writing go by value and the
        // constants need not start at 0 or be consecutive.
        for (const server::Constant& constant : enumeration->constants)
            box->addItem(QString("%1 %2").arg(constant.value).arg(QString::fromUtf8(constant.name)), constant.value);
        layout.addRow(label, box);
        // activated is emitted for the user's choice but not by setCurrentIndex, so refreshing the
        // panel does not write back to the control.
        connect(box, &QComboBox::activated, this, [this, box, name](int index) {
            if (entry_) entry_->Put(name, Variant(int32_t(box->itemData(index).toInt())));
        });
        readers_.push_back([this, box, name] {
            const int found = box->findData(Number(entry_->Get(name)));
            // A value outside the enumeration (from a bag written elsewhere) shows as none.
            box->setCurrentIndex(found);
        });
    } else if (member && member->type == server::ValueType::Boolean) {
        auto* box = new QCheckBox(this);
        layout.addRow(label, box);
        // clicked, unlike toggled, is not emitted by setChecked, so a refresh causes no Put.
        connect(box, &QCheckBox::clicked, this, [this, name](bool checked) {
            if (entry_) entry_->Put(name, Variant(checked));
        });
        readers_.push_back([this, box, name] { box->setChecked(Number(entry_->Get(name)) != 0); });
    } else {
        auto* field = new QLineEdit(this);
        field->setMaxLength(1);
        layout.addRow(label, field);
        // textEdited ignores setText. An emptied field is a passing state while the user replaces
        // the character, so it is not written.
        connect(field, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            if (entry_ && !text.isEmpty()) entry_->Put(name, Variant(text.toStdString()));
        });
        readers_.push_back([this, field, name] {
            const Variant value = entry_->Get(name);
            field->setText(value.text() ? QString::fromStdString(*value.text()) : QString());
        });
    }
}

void DemoProperties::Follow(qt::DateEntry* entry) {
    entry_ = entry;
    setEnabled(entry != nullptr);
    heading_->setText(entry ? entry->objectName() : QString());
    Refresh();
}

// The panel reads the control's members, and a Text read may raise Change: reading from
// inside the control's own events would nest in its handlers. So a read waits for them.
void DemoProperties::Refresh() {
    // Requests made before the queued read has run are merged into it: five events in a row cause
    // one read.
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before reading, so an event raised by a read can queue a further pass.
        pending_ = false;
        ReadAll();
    });
}

void DemoProperties::ReadAll() {
    // entry_ turns null by itself when the control is destroyed, which may happen between the
    // request and the read. reading_ stops a second pass from starting inside the first if a read
    // runs a nested event loop.
    if (!entry_ || reading_) return;
    reading_ = true;
    const QSignalBlocker blocker(this);
    for (const auto& read : readers_) read();
    reading_ = false;
}

}  // namespace tarvik::qtdemo
