// The deferred widget updates: the sites with changes pending, and when they are applied.
#include "qt_updates.hpp"

#include <utility>

namespace tarvik::qt::detail {
namespace {

struct ThreadUpdates {
    int openScopes = 0;
    bool applying = false;
    SitePending* pending = nullptr;
};
thread_local ThreadUpdates updates;

// Applying may change more (a widget's signals reach the models): a few rounds apply those.
constexpr int kMaxApplyRounds = 8;

}  // namespace

UpdateScope::UpdateScope() noexcept { ++updates.openScopes; }

UpdateScope::~UpdateScope() {
    if (updates.openScopes == 1) ApplyWidgetUpdates();
    --updates.openScopes;
}

void ApplyWidgetUpdates() noexcept {
    if (updates.applying) return;
    updates.applying = true;
    ++updates.openScopes;  // what applying causes opens scopes of its own, which must not apply again
    for (int round = 0; round < kMaxApplyRounds && updates.pending != nullptr; ++round) {
        SitePending* site = std::exchange(updates.pending, nullptr);
        while (site != nullptr) {
            SitePending* next = std::exchange(site->next_, nullptr);
            site->listed_ = false;
            site->apply_(site->target_);
            site = next;
        }
    }
    --updates.openScopes;
    updates.applying = false;
}

SitePending::~SitePending() { Unlist(); }

void SitePending::Changed() noexcept {
    if (!listed_) {
        listed_ = true;
        next_ = updates.pending;
        updates.pending = this;
    }
    if (updates.openScopes == 0) ApplyWidgetUpdates();
}

void SitePending::Unlist() noexcept {
    if (!listed_) return;
    for (SitePending** at = &updates.pending; *at != nullptr; at = &(*at)->next_) {
        if (*at == this) {
            *at = next_;
            next_ = nullptr;
            listed_ = false;
            return;
        }
    }
}

}  // namespace tarvik::qt::detail
