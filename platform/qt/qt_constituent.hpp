#pragma once
#include <QRect>

#include <utility>

#include <tarvik/platform/qt/qt_site.hpp>
#include "qt_units.hpp"

namespace tarvik::qt::detail {

// A constituent is the core's model of it, mirrored into a widget placed in whole pixels.
template <class Model>
class QtConstituent : public Model {
public:
    template <class... ModelArgs>
    explicit QtConstituent(QtSite::Impl& site, ModelArgs&&... args) noexcept
        : Model(std::forward<ModelArgs>(args)...), site_(site) {}
    QRect PixelRect() const noexcept { return PixelRectOf(this->left_, this->top_, this->width_, this->height_); }

protected:
    QtSite::Impl& site_;
};

}  // namespace tarvik::qt::detail
