// The thread's open scopes, the sites with changes pending, and the rounds that apply them.
#include <tarvik/platform/core/update_rounds.hpp>

#include <utility>

namespace tarvik::platform::core {
namespace {

// Plain values in one object: the server is a DLL, its thread data must need no
// destructor, and each thread-local object of its own stays behind when it is unloaded.
struct ThreadRounds {
    int openScopes = 0;
    bool applying = false;
    PendingUpdates* pending = nullptr;
    PendingUpdates* applyingSites = nullptr;  // the rest of the round being applied
    void (*roundEnd)() noexcept = nullptr;
};
thread_local ThreadRounds rounds;

}  // namespace

UpdateScope::UpdateScope() noexcept { ++rounds.openScopes; }

UpdateScope::~UpdateScope() {
    if (rounds.openScopes == 1) ApplyPendingUpdates();
    --rounds.openScopes;
}

bool InUpdateScope() noexcept { return rounds.openScopes > 0; }

void ApplyPendingUpdates() noexcept {
    if (rounds.applying) return;
    rounds.applying = true;
    ++rounds.openScopes;  // what applying sends opens scopes of its own, which must not apply again
    for (int round = 0; round < kMaxUpdateRounds && (rounds.pending != nullptr || rounds.roundEnd != nullptr);
         ++round) {
        rounds.applyingSites = std::exchange(rounds.pending, nullptr);
        while (PendingUpdates* site = rounds.applyingSites) {
            rounds.applyingSites = std::exchange(site->next_, nullptr);
            site->listed_ = false;
            site->apply_(site->site_);
        }
        if (void (*work)() noexcept = std::exchange(rounds.roundEnd, nullptr)) work();
    }
    --rounds.openScopes;
    rounds.applying = false;
}

void AtRoundEnd(void (*work)() noexcept) noexcept { rounds.roundEnd = work; }

PendingUpdates::~PendingUpdates() { Unlist(); }

void PendingUpdates::Changed() noexcept {
    if (!listed_) {
        listed_ = true;
        next_ = rounds.pending;
        rounds.pending = this;
    }
    // Outside any message or call, a change shows at once.
    if (rounds.openScopes == 0) ApplyPendingUpdates();
}

void PendingUpdates::Unlist() noexcept {
    if (!listed_) return;
    for (PendingUpdates** list : {&rounds.pending, &rounds.applyingSites}) {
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

}  // namespace tarvik::platform::core
