#pragma once
// The framework on Qt Widgets: the control's surface as a QWidget, its frame as a
// child widget, the boxes as frameless QLineEdits and the labels as QLabels. The
// widgets only show the control's models: what they hold is mirrored from the
// models once, when the outermost event or call into the control returns, and what
// the user does in them goes back through the models.
//
// Modal boxes: MsgBox shows a QMessageBox (no icon, one OK button, the caption of
// SetMessageBoxCaption) with exec(); ShowModal shows the About form as a modal
// QDialog whose object name is the form's name, with a QPushButton for each
// command button (object name = the button's name; the default one is the
// dialog's default). A host that answers them itself watches for QEvent::Show of
// a QDialog with an application-wide event filter; both close on their default
// button (QMessageBox::defaultButton(), or the dialog's default QPushButton).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <QRect>
#include <QSize>
#include <QString>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/form.hpp>
#include <tarvik/platform/framework.hpp>

class QWidget;

namespace tarvik::qt {

using platform::Box;
using platform::EventId;
using platform::Twips;

// What the embedding side (a widget users place, or the scripted host's form) gives the framework.
class QtHost {
public:
    virtual ~QtHost() = default;
    virtual bool AmbientUserMode() = 0;
    virtual std::string AmbientDisplayName() = 0;
    virtual FontRef AmbientFont() = 0;
    virtual void PropertyChanged(std::string_view propertyName) = 0;
    virtual void RaiseEvent(EventId id, std::span<int16_t> args) = 0;
    // The container's extender of this control (its member "Controls" by name); null when none.
    virtual ObjectRef Extender() = 0;
    // The control changed its own size (pixels): the container may follow.
    virtual void SizeRequested(QSize /*pixels*/) {}
    // An error left one of the control's handlers; the framework goes on.
    virtual void Unhandled(std::string_view handler, const Error& error) = 0;
    // Whether Tab and Shift+Tab move the focus, as a form's focus keys: from box to box in
    // their order on screen, and out of the control along Qt's focus chain after the last
    // box or before the first. A host that answers false (a container with no focus keys
    // of its own, as the scripted host is) gets them as keys like any other.
    virtual bool TabMovesFocus() { return true; }
};

class QtSite final : public platform::Site {
public:
    // The surface is a QWidget child of `parent` (may be null: a top-level widget,
    // hidden until the embedding side shows it or gives it a parent). A QApplication
    // must exist.
    explicit QtSite(QtHost& host, QWidget* parent = nullptr);
    ~QtSite() override;
    QtSite(const QtSite&) = delete;
    QtSite& operator=(const QtSite&) = delete;

    // The control's outermost widget.
    QWidget* SurfaceWidget() const noexcept;
    // The container moves or sizes the control (pixels, in the parent's coordinates);
    // Resize runs when the size changes.
    void SetBounds(const QRect& pixels);
    // The size of the surface in pixels, as its twips give it.
    QSize PixelSize() const noexcept;
    // Gives the control the focus as tabbing onto it does.
    void TakeFocus();
    // Whether one of the control's handlers, or an event it raised, is running now.
    bool RunningHandlers() const noexcept;

    // platform::Site
    void Create(const platform::ControlDesign& design, platform::ControlHandlers& handlers) override;
    void InitNew() override;
    void Load(platform::PropertyBag& bag) override;
    void Save(platform::PropertyBag& bag) override;
    platform::Surface& UserControl() override;
    platform::PictureBox& Picture1() override;
    platform::TextBox& Text1() override;
    platform::TextBox& Text2() override;
    platform::TextBox& Text3() override;
    platform::Label& Label1() override;
    platform::Label& Label2() override;
    bool AmbientUserMode() override;
    std::string AmbientDisplayName() override;
    FontRef AmbientFont() override;
    void PropertyChanged(std::string_view propertyName) override;
    void RaiseEvent(EventId id, std::span<int16_t> args) override;
    void MsgBox(std::string_view prompt) override;
    void ShowModal(platform::Form& form) override;
    Twips ScreenWidth() override;
    Twips ScreenHeight() override;

    // What the site holds, for the framework's own sources.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The caption of the framework's message boxes (the application's display name by default).
void SetMessageBoxCaption(QString caption);

}  // namespace tarvik::qt
