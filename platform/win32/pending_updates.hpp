#pragma once
#include <tarvik/platform/win32/window_site.hpp>
#include <tarvik/platform/win32/window_updates.hpp>

namespace tarvik::win32::detail {

// A site's changes not yet applied to its windows (window_updates.cpp).
class PendingUpdates {
public:
    explicit PendingUpdates(WindowSite::Impl& site) noexcept : site_(site) {}
    ~PendingUpdates();
    PendingUpdates(const PendingUpdates&) = delete;
    PendingUpdates& operator=(const PendingUpdates&) = delete;
    // Something changed: applied when the outermost scope closes, at once outside any.
    void Changed() noexcept;
    void Apply() noexcept;

private:
    friend void win32::ApplyWindowUpdates() noexcept;
    void Unlist() noexcept;

    WindowSite::Impl& site_;
    PendingUpdates* next_ = nullptr;
    bool listed_ = false;
};

}  // namespace tarvik::win32::detail
