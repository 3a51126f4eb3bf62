// The deferred window updates: the sites with changes pending, and when they are applied.
#include "pending_updates.hpp"

#include <tarvik/platform/win32/window_updates.hpp>

#include <utility>

#include "accessibility.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32 {
namespace {

// The thread's open scopes and the sites with changes, as plain values: the
// server is a DLL, and its thread data must need no destructor.
thread_local int openScopes = 0;
thread_local detail::PendingUpdates* pendingSites = nullptr;
thread_local detail::PendingUpdates* applyingSites = nullptr;  // the rest of the round being applied
thread_local bool applying = false;

// A change applied may send messages that change more (a moved window's
// notifications): another round applies those, within reason.
constexpr int kMaxApplyRounds = 8;

}  // namespace

UpdateScope::UpdateScope() noexcept { ++openScopes; }

UpdateScope::~UpdateScope() {
    if (openScopes == 1) ApplyWindowUpdates();
    --openScopes;
}

void ApplyWindowUpdates() noexcept {
    if (applying) return;
    applying = true;
    ++openScopes;  // what applying sends opens scopes of its own, which must not apply again
    // Each round applies every site listed when it starts, however many there are.
    for (int round = 0; round < kMaxApplyRounds && pendingSites != nullptr; ++round) {
        applyingSites = std::exchange(pendingSites, nullptr);
        while (detail::PendingUpdates* site = applyingSites) {
            applyingSites = site->next_;
            site->next_ = nullptr;
            site->listed_ = false;
            site->Apply();
        }
    }
    --openScopes;
    applying = false;
}

namespace detail {

PendingUpdates::~PendingUpdates() { Unlist(); }

void PendingUpdates::Changed() noexcept {
    if (!listed_) {
        listed_ = true;
        next_ = pendingSites;
        pendingSites = this;
    }
    // Outside any message or call, a change shows at once.
    if (openScopes == 0) ApplyWindowUpdates();
}

void PendingUpdates::Unlist() noexcept {
    if (!listed_) return;
    for (PendingUpdates** list : {&pendingSites, &applyingSites}) {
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
// windowless one has none, and its windows are made as its models are.
void PendingUpdates::Apply() noexcept {
    if (!site_.handlers.Handlers() || !site_.surface.Window()) return;
    site_.picture1.ApplyPlace();
    for (WindowTextBox* box : {&site_.text1, &site_.text2, &site_.text3}) box->ApplyPlace();
    ApplyReadingOrder(site_);
    for (WindowTextBox* box : {&site_.text1, &site_.text2, &site_.text3}) box->ApplySelection();
    site_.label1.ApplyPaint();
    site_.label2.ApplyPaint();
}

}  // namespace detail
}  // namespace tarvik::win32
