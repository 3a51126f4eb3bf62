#pragma once
// An owning interface pointer: one reference, released when the holder goes.
#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace tarvik::com {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds (an out-parameter's).
    static ComPtr Adopt(T* raw) noexcept {
        ComPtr p;
        p.raw_ = raw;
        return p;
    }
    // Adds a reference of its own.
    static ComPtr Share(T* raw) noexcept {
        if (raw != nullptr) raw->AddRef();
        return Adopt(raw);
    }
    ComPtr(const ComPtr& other) noexcept : raw_(other.raw_) {
        if (raw_ != nullptr) raw_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset() noexcept {
        if (T* old = std::exchange(raw_, nullptr)) old->Release();
    }
    T* Get() const noexcept { return raw_; }
    T* operator->() const noexcept { return raw_; }
    explicit operator bool() const noexcept { return raw_ != nullptr; }
    // For an out-parameter: drops what is held and hands out the slot.
    T** Out() noexcept {
        Reset();
        return &raw_;
    }
    // Hands the reference to a caller's out-parameter.
    T* Detach() noexcept { return std::exchange(raw_, nullptr); }

    template <class U>
    ComPtr<U> As(REFIID iid) const noexcept {
        ComPtr<U> other;
        if (raw_ != nullptr) raw_->QueryInterface(iid, reinterpret_cast<void**>(other.Out()));
        return other;
    }

private:
    T* raw_ = nullptr;
};

// One reference held for as long as it lives. An object that calls out holds
// itself this way: a callee may release its last outside reference, and the
// object's own code after the call still runs on a live object.
class KeepAlive {
public:
    explicit KeepAlive(IUnknown& object) noexcept : object_(object) { object_.AddRef(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    ~KeepAlive() { object_.Release(); }

private:
    IUnknown& object_;
};

}  // namespace tarvik::com
