#pragma once
// Everything one site holds: its handlers, its constituents and their windows, its
// focus and the changes not yet applied to the windows.
#include <windows.h>

#include <array>
#include <optional>

#include <tarvik/platform/core/container_object.hpp>
#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/update_rounds.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/win32/window_site.hpp>
#include "focus_model.hpp"
#include "key_messages.hpp"
#include "label.hpp"
#include "picture_box.hpp"
#include "surface.hpp"
#include "text_box.hpp"

namespace tarvik::win32 {

struct WindowSite::Impl {
    explicit Impl(WindowSite& self, WindowHost& host);
    ~Impl();
    Impl(const WindowSite::Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    detail::WindowTextBox& BoxOf(Box box) noexcept;
    detail::WindowTextBox* BoxOfWindow(HWND window) noexcept;
    bool AcceptsKeys(std::optional<Box> box) const noexcept;
    bool Owns(HWND window) const noexcept;
    // The windows show what the models hold now (window_updates.cpp).
    void ApplyUpdates() noexcept;

    WindowSite& self;
    WindowHost& host;
    platform::core::HostHandlers<WindowHost> handlers{host};
    HWND parking = nullptr;
    detail::WindowSurface surface{*this, handlers};
    detail::WindowPictureBox picture1{*this, handlers};
    detail::WindowTextBox text1{*this, Box::Text1};
    detail::WindowTextBox text2{*this, Box::Text2};
    detail::WindowTextBox text3{*this, Box::Text3};
    detail::WindowLabel label1{*this};
    detail::WindowLabel label2{*this};
    const std::array<platform::Constituent*, 6> controls{&picture1, &text1, &text2, &text3, &label1, &label2};
    platform::core::ContainerObject<WindowHost> parent{host};
    detail::FocusModel focus{*this};
    bool attached = false;
    detail::HeldKey heldKey;
    std::array<HWND, 3> readingOrder{};  // the boxes' windows in the z-order last made sure of
    // Last, so it goes first: a site that is going has nothing left to apply.
    platform::core::PendingUpdates updates{*this};
};

}  // namespace tarvik::win32
