#pragma once
// The widgets mirror the models: what the control changes is kept in its models
// and applied to the widgets once, when the outermost event of the control's
// widgets or call from its container returns.

namespace tarvik::qt::detail {

class SitePending;

// Open while a widget event or a container's call runs. Scopes nest (counted per
// thread); the last one to close applies what changed, once.
class UpdateScope {
public:
    UpdateScope() noexcept;
    ~UpdateScope();
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
};

// Applies what is pending now, scope or not: before a modal box, whose painting must show it.
void ApplyWidgetUpdates() noexcept;

// A site's changes not yet applied to its widgets.
class SitePending {
public:
    template <class Apply>
    explicit SitePending(Apply& apply) noexcept : apply_(&Thunk<Apply>), target_(&apply) {}
    ~SitePending();
    SitePending(const SitePending&) = delete;
    SitePending& operator=(const SitePending&) = delete;
    // Something changed: applied when the outermost scope closes, at once outside any.
    void Changed() noexcept;

private:
    friend void ApplyWidgetUpdates() noexcept;
    template <class Apply>
    static void Thunk(void* target) noexcept {
        static_cast<Apply*>(target)->ApplyUpdates();
    }
    void Unlist() noexcept;

    void (*apply_)(void*) noexcept;
    void* target_;
    SitePending* next_ = nullptr;
    bool listed_ = false;
};

}  // namespace tarvik::qt::detail
