// The text box as a frameless QLineEdit that mirrors the core's model: its
// text and change notices, caret and selection, lock, colours and font.
#include "qt_text_box.hpp"

#include <QPalette>
#include <QString>

#include <algorithm>

#include <tarvik/platform/key_codes.hpp>
#include "qt_site_impl.hpp"

namespace tarvik::qt::detail {
namespace {

using platform::core::Selection;

// Positions in the box count characters; the QLineEdit counts UTF-16 units.
int32_t CharsIn(const QString& text, qsizetype units) noexcept {
    units = std::clamp<qsizetype>(units, 0, text.size());
    int32_t chars = 0;
    for (qsizetype i = 0; i < units; ++i) {
        if (!text.at(i).isLowSurrogate()) ++chars;
    }
    return chars;
}

int UnitsOf(const QString& text, int32_t chars) noexcept {
    qsizetype i = 0;
    for (int32_t n = 0; i < text.size() && n < chars; ++n) {
        ++i;
        if (i < text.size() && text.at(i).isLowSurrogate()) ++i;
    }
    return static_cast<int>(i);
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtTextBox::QtTextBox(QtSite::Impl& site, Box box) : QtConstituent(site, site.handlers, box) {}

void QtTextBox::CreateView(QWidget* frame) {
    edit_ = new BoxEdit(frame);
    edit_->setObjectName(QString::fromUtf8(Name().data(), static_cast<qsizetype>(Name().size())));
    edit_->setFrame(false);
    edit_->setContentsMargins(0, 0, 0, 0);
    // The text stands at the top of the box, as the layout sizes it: a box lower than its
    // font (kept at its design height) cuts the digits' feet, not their heads and feet.
    edit_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The layout sizes a box to exactly its text's width: the QLineEdit's own 2-pixel margin
    // each side, and the caret's pixel after the text, would scroll the first digit away.
    edit_->setTextMargins(-2, 0, -3, 0);
    edit_->setAutoFillBackground(true);
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) { UserEdited(text); });
    // The user moved the caret or the selection (the mouse, the box's menu): the model asks the box from now on.
    const auto moved = [this] {
        if (!writing_ && editing_ == 0) ForgetSelection();
    };
    QObject::connect(edit_, &QLineEdit::cursorPositionChanged, edit_, moved);
    QObject::connect(edit_, &QLineEdit::selectionChanged, edit_, moved);
    textDirty_ = selectionDirty_ = placeDirty_ = lookDirty_ = true;
    edit_->installEventFilter(&site_.preview);
}

void QtTextBox::Changed() noexcept { site_.updates.Changed(); }

// A QLineEdit tells of every edit of the user's; a program's write is no edit.
void QtTextBox::UserEdited(const QString& text) {
    if (writing_) return;
    Edited(text.toStdString());
}

// The QLineEdit acts on a key with the selection the control wants; afterwards its
// own is read back when next asked for, unless the control wrote one meanwhile
// (a Change handler's), which then stands.
void QtTextBox::Default(QKeyEvent* event) {
    if (!edit_) return;
    ApplyText();
    ApplySelection();
    const unsigned writes = selectionWrites_;
    ForgetSelection();
    ++editing_;
    edit_->Default(event);
    --editing_;
    if (selectionWrites_ == writes) ForgetSelection();
}

void QtTextBox::TypeChar(int16_t keyAscii) {
    if (!TakesCharacter(keyAscii)) return;
    if (keyAscii == platform::keys::kBackspace) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        Default(&backspace);
        return;
    }
    // The length limit is the model's: a program may write a longer text than the user may type.
    if (Locked() || !HasRoomToType()) return;
    const QChar c(static_cast<char16_t>(static_cast<uint16_t>(keyAscii)));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    Default(&typed);
}

bool QtTextBox::CollapsedSelection(int16_t keyCode, bool shifted) {
    using namespace platform::keys;
    if ((keyCode != kLeft && keyCode != kRight) || shifted || SelLength() == 0) return false;
    SetSelStart(keyCode == kLeft ? SelStart() : SelStart() + SelLength());
    return true;
}

Selection QtTextBox::EditSelection() const {
    const QString text = edit_->text();
    if (!edit_->hasSelectedText()) return {CharsIn(text, edit_->cursorPosition()), 0};
    const int start = edit_->selectionStart();
    const int32_t first = CharsIn(text, start);
    return {first, CharsIn(text, start + edit_->selectionLength()) - first};
}

// While the QLineEdit is still handling input its selection may move again: asked each time.
Selection QtTextBox::ReadSelection() const {
    if (!edit_) return TextBoxModel::ReadSelection();
    const Selection now = EditSelection();
    if (editing_ == 0) KnowSelection(now);
    return now;
}

void QtTextBox::ShowText() {
    textDirty_ = true;
    Changed();
}

void QtTextBox::ShowSelection() {
    ++selectionWrites_;
    selectionDirty_ = true;
    Changed();
}

void QtTextBox::ShowLocked() {
    lookDirty_ = true;
    Changed();
}

void QtTextBox::ShowColours() {
    lookDirty_ = true;
    Changed();
}

void QtTextBox::ShowFont() {
    lookDirty_ = true;
    Changed();
}

void QtTextBox::OnPlaced() {
    if (edit_ && edit_->geometry() != PixelRect().translated(site_.picture1.ClientOffset())) {
        placeDirty_ = true;
        Changed();
    }
}

void QtTextBox::OnEnabledChanged() {
    lookDirty_ = true;
    Changed();
}

void QtTextBox::SetFocus() { site_.focus.Request(Which()); }

// Moving the caret of the focused box is costly: only when the QLineEdit's selection differs.
void QtTextBox::ApplySelection() {
    if (!selectionDirty_ || !edit_) return;
    selectionDirty_ = false;
    if (!SelectionKnown()) return;
    const Selection wanted = CurrentSelection();
    if (EditSelection() == wanted) return;
    const QString text = edit_->text();
    writing_ = true;
    const int start = UnitsOf(text, wanted.start);
    if (wanted.length > 0) edit_->setSelection(start, UnitsOf(text, wanted.start + wanted.length) - start);
    else edit_->setCursorPosition(start);
    writing_ = false;
}

void QtTextBox::ApplyText() {
    if (!textDirty_ || !edit_) return;
    textDirty_ = false;
    const QString text = FromUtf8(Text());
    if (edit_->text() == text) return;
    writing_ = true;
    edit_->setText(text);
    writing_ = false;
    selectionDirty_ = true;  // a new text puts the QLineEdit's caret at its end
}

void QtTextBox::ApplyUpdates() {
    if (!edit_) return;
    ApplyText();
    if (placeDirty_) {
        placeDirty_ = false;
        edit_->setGeometry(PixelRect().translated(site_.picture1.ClientOffset()));
    }
    if (lookDirty_) {
        lookDirty_ = false;
        edit_->setReadOnly(Locked());
        edit_->setEnabled(enabled_);
        QPalette palette = edit_->palette();
        palette.setColor(QPalette::Base, ColorOf(BackColor()));
        palette.setColor(QPalette::Text, ColorOf(ForeColor()));
        edit_->setPalette(palette);
        if (font_) edit_->setFont(QFontOf(font_->Description()));
    }
    ApplySelection();
}

}  // namespace tarvik::qt::detail
