#pragma once
// A back-end's views mirror the models: what the control changes is kept in its
// models and applied to the views once, when the outermost message or event of
// the control's views, or call from its container, returns. What applying sends
// back (a view's notifications reach the models) is applied by further rounds,
// within reason.

namespace tarvik::platform::core {

// Rounds one apply runs at most: past that, what is still pending waits for the next.
inline constexpr int kMaxUpdateRounds = 8;

// Open while a view's message or event, or a container's call, runs. Scopes nest
// (counted per thread); the last one to close applies what changed, once.
class UpdateScope {
public:
    UpdateScope() noexcept;
    ~UpdateScope();
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
};

// Whether a scope is open on this thread: what changes now waits for the last one to close.
bool InUpdateScope() noexcept;

// Applies what is pending now, scope or not: before a modal loop, whose painting must
// show it. Each round applies every site listed when it starts, then the work waiting
// for the round's end; a call made while rounds are applied does nothing.
void ApplyPendingUpdates() noexcept;

// Work of the back-end's own that waits for the end of a round (its batched window
// moves): run once, at the end of the round being applied or of the next one, which it
// starts even with no site pending. One such work per thread.
void AtRoundEnd(void (*work)() noexcept) noexcept;

// A site's changes not yet applied to its views; the site's `ApplyUpdates()` applies
// them. A site that goes is unlisted, from a round being applied too.
class PendingUpdates {
public:
    template <class Site>
    explicit PendingUpdates(Site& site) noexcept : apply_(&Apply<Site>), site_(&site) {}
    ~PendingUpdates();
    PendingUpdates(const PendingUpdates&) = delete;
    PendingUpdates& operator=(const PendingUpdates&) = delete;

    // Something changed: applied when the outermost scope closes, at once outside any.
    void Changed() noexcept;

private:
    friend void ApplyPendingUpdates() noexcept;
    template <class Site>
    static void Apply(void* site) noexcept {
        static_cast<Site*>(site)->ApplyUpdates();
    }
    void Unlist() noexcept;

    void (*apply_)(void*) noexcept;
    void* site_;
    PendingUpdates* next_ = nullptr;
    bool listed_ = false;
};

}  // namespace tarvik::platform::core
