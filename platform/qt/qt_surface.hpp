#pragma once
// The control surface as the control's outermost widget, a QFrame, mirroring the core's model.
#include <QFrame>
#include <QPoint>
#include <QPointer>

#include <span>
#include <string_view>

#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/surface_model.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/qt/qt_site.hpp>
#include "qt_units.hpp"

namespace tarvik::qt::detail {

class QtSurface final : public platform::core::SurfaceModel {
public:
    QtSurface(QtSite::Impl& site, platform::core::HandlerRunner& handlers) : SurfaceModel(handlers), site_(site) {}
    using SurfaceModel::Build;
    void CreateView(QWidget* parent);
    // The model was built from the design: the widget takes its size and looks.
    void ShowBuilt();

    Twips ScaleWidth() const override { return Width() - 2 * static_cast<Twips>(BorderPixels()) * TwipsPerPixelX(); }
    Twips ScaleHeight() const override { return Height() - 2 * static_cast<Twips>(BorderPixels()) * TwipsPerPixelY(); }
    Twips TextWidth(std::string_view text) override;
    void PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                   const Variant& defaultMenu) override;
    platform::Constituent* ActiveControl() override;
    Object& Parent() override;
    std::span<platform::Constituent* const> Controls() override;

    QFrame* View() const noexcept { return widget_; }
    // The container sized the widget: Resize runs when the size in twips changed.
    void Sized(int widthPixels, int heightPixels);
    // The sunken edge's thickness on each side; the frame sits inside it.
    int BorderPixels() const noexcept { return BorderStyle() != 0 ? 2 : 0; }
    QPoint ClientOffset() const noexcept { return QPoint(BorderPixels(), BorderPixels()); }
    void ApplyUpdates();

protected:
    void ShowSize(Twips oldWidth, Twips oldHeight) override;
    void ShowBorder() override;
    void ShowBackColor() override;
    void ShowEnabled() override;

private:
    void Changed() noexcept;

    QtSite::Impl& site_;
    QPointer<QFrame> widget_;
    bool sizeDirty_ = false, lookDirty_ = false;
};

}  // namespace tarvik::qt::detail
