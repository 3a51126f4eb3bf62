#pragma once
// Everything one site holds: its handlers, its constituents and their widgets, its
// focus and the changes not yet applied to the widgets.
#include <QApplication>
#include <QObject>

#include <array>
#include <optional>

#include <tarvik/platform/core/container_object.hpp>
#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/update_rounds.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/qt/qt_site.hpp>
#include "qt_focus.hpp"
#include "qt_key_preview.hpp"
#include "qt_label.hpp"
#include "qt_picture_box.hpp"
#include "qt_surface.hpp"
#include "qt_text_box.hpp"

namespace tarvik::qt::detail {
void RunModalForm(QtSite::Impl& site, platform::Form& form);  // qt_modal_form.cpp
}

namespace tarvik::qt {

struct QtSite::Impl {
    explicit Impl(QtHost& host);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    detail::QtTextBox& BoxOf(Box box) noexcept;
    bool AcceptsKeys(std::optional<Box> box) const noexcept;
    // Whether a widget is the surface or one inside it.
    bool Owns(const QWidget* widget) const noexcept;
    // The place of the control's focus a watched widget stands for; none for one of no place.
    std::optional<detail::ControlFocus> PlaceOf(const QObject* watched) const noexcept;
    // Tab (forward) or Shift+Tab from a box: the next box on screen, or the widget after
    // (before) the control in Qt's focus chain. False when nothing else takes the focus.
    bool MoveFocusByTab(Box from, bool forward);
    // Every constituent is placed again (a border moved the inside of its parent).
    void PlaceAll() noexcept;
    // The widgets show what the models hold now.
    void ApplyUpdates();
    // Runs a modal box: what the widgets show first, no focus moves while it is up, and
    // Qt's focus where the control's is afterwards.
    template <class Run>
    void RunModal(Run&& run);

    QtHost& host;
    platform::core::HostHandlers<QtHost> handlers{host};
    detail::KeyPreview preview{*this};
    detail::QtSurface surface{*this, handlers};
    detail::QtPictureBox picture1{*this, handlers};
    detail::QtTextBox text1{*this, Box::Text1};
    detail::QtTextBox text2{*this, Box::Text2};
    detail::QtTextBox text3{*this, Box::Text3};
    detail::QtLabel label1{*this};
    detail::QtLabel label2{*this};
    const std::array<platform::Constituent*, 6> controls{&picture1, &text1, &text2, &text3, &label1, &label2};
    platform::core::ContainerObject<QtHost> parent{host};
    detail::FocusModel focus{*this};
    // Last, so it goes first: a site that is going has nothing left to apply.
    platform::core::PendingUpdates updates{*this};
};

template <class Run>
void QtSite::Impl::RunModal(Run&& run) {
    platform::core::ApplyPendingUpdates();  // the widgets painted behind the box show the control as it is
    {
        const detail::ModalBoxScope modal;
        run();
    }
    // The window the box came from is the active one again, as a window system makes it when a
    // modal box closes (the offscreen platform makes none): a box may take the focus at once.
    if (QWidget* widget = surface.View(); widget != nullptr && widget->isVisible() &&
                                          QApplication::activeWindow() == nullptr && !QApplication::activeModalWidget())
        QApplication::setActiveWindow(widget->window());
    focus.PostSync();
}

}  // namespace tarvik::qt
