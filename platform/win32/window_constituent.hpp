#pragma once
#include <windows.h>

#include <utility>

#include <tarvik/platform/win32/window_site.hpp>
#include "units.hpp"

namespace tarvik::win32::detail {

// A constituent is the core's model of it, mirrored into a window placed in whole pixels.
template <class Model>
class WindowConstituent : public Model {
public:
    template <class... ModelArgs>
    explicit WindowConstituent(WindowSite::Impl& site, ModelArgs&&... args) noexcept
        : Model(std::forward<ModelArgs>(args)...), site_(site) {}
    RECT PixelRect() const noexcept { return PixelRectOf(this->left_, this->top_, this->width_, this->height_); }

protected:
    WindowSite::Impl& site_;
};

}  // namespace tarvik::win32::detail
