// The deferred window updates: the sites with changes pending, and when they are applied.
#include "pending_updates.hpp"

#include <tarvik/platform/win32/window_updates.hpp>

#include <utility>

#include "accessibility.hpp"
#include "window_moves.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32 {
namespace {

// The thread's open scopes and the sites with changes, as plain values in one
// object: the server is a DLL, its thread data must need no destructor, and each
// thread-local object of its own stays behind when it is unloaded.
struct ThreadUpdates {
    int openScopes = 0;
    bool applying = false;
    detail::PendingUpdates* pendingSites = nullptr;
    detail::PendingUpdates* applyingSites = nullptr;  // the rest of the round being applied
};
thread_local ThreadUpdates updates;

// A change applied may send messages that change more (a moved window's
// notifications): another round applies those, within reason.
constexpr int kMaxApplyRounds = 8;

}  // namespace

UpdateScope::UpdateScope() noexcept { ++updates.openScopes; }

bool InUpdateScope() noexcept { return updates.openScopes > 0; }

UpdateScope::~UpdateScope() {
    if (updates.openScopes == 1) ApplyWindowUpdates();
    --updates.openScopes;
}

void ApplyWindowUpdates() noexcept {
    if (updates.applying) return;
    updates.applying = true;
    ++updates.openScopes;  // what applying sends opens scopes of its own, which must not apply again
    // Each round applies every site listed when it starts, however many there are,
    // then the moves asked for outside a site's own (the surface's, the container's).
    for (int round = 0; round < kMaxApplyRounds && (updates.pendingSites != nullptr || WindowMovesWaiting()); ++round) {
        updates.applyingSites = std::exchange(updates.pendingSites, nullptr);
        while (detail::PendingUpdates* site = updates.applyingSites) {
            updates.applyingSites = site->next_;
            site->next_ = nullptr;
            site->listed_ = false;
            site->Apply();
        }
        ApplyWindowMoves();
    }
    --updates.openScopes;
    updates.applying = false;
}

namespace detail {

PendingUpdates::~PendingUpdates() { Unlist(); }

void PendingUpdates::Changed() noexcept {
    if (!listed_) {
        listed_ = true;
        next_ = updates.pendingSites;
        updates.pendingSites = this;
    }
    // Outside any message or call, a change shows at once.
    if (updates.openScopes == 0) ApplyWindowUpdates();
}

void PendingUpdates::Unlist() noexcept {
    if (!listed_) return;
    for (PendingUpdates** list : {&updates.pendingSites, &updates.applyingSites}) {
        for (PendingUpdates** at = list; *at != nullptr; at = &(*at)->next_) {
            if (*at == this) {
                *at = next_;
                next_ = nullptr;
                listed_ = false;
                return;
            }
        }
    }
}

// A site that is going (its handlers gone) keeps its windows as they are; a
// windowless one has none, and its windows are made as its models are. Its
// windows move before their order and selections are set, as one batch a parent.
void PendingUpdates::Apply() noexcept {
    if (!site_.handlers.Handlers() || !site_.surface.Window()) return;
    site_.picture1.ApplyPlace();
    for (WindowTextBox* box : {&site_.text1, &site_.text2, &site_.text3}) box->ApplyPlace();
    ApplyWindowMoves();
    ApplyReadingOrder(site_);
    for (WindowTextBox* box : {&site_.text1, &site_.text2, &site_.text3}) box->ApplySelection();
    ApplyLabelPaints(site_.label1, site_.label2, site_.picture1.Window());
}

}  // namespace detail
}  // namespace tarvik::win32
