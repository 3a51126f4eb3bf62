#pragma once
// The enumerators of connection points and of connections: a list fixed when the
// enumerator is made, handed out one item at a time, each with a reference the
// caller releases.
#include <windows.h>
#include <ocidl.h>

#include <algorithm>
#include <vector>

#include <tarvik/com/com_object.hpp>
#include <tarvik/com/com_ptr.hpp>
#include "error_barrier.hpp"
#include "server_module.hpp"

namespace tarvik::win32 {

// `Interface` is an IEnum* interface whose Next hands out `Out`s; `hand` makes one from an `Item`.
template <class Interface, const IID& kIid, class Item, class Out, Out (*hand)(const Item&)>
class ListEnumerator final : public com::ComObject<Interface> {
public:
    static com::ComPtr<Interface> New(std::vector<Item> items) {
        return com::ComPtr<Interface>::Adopt(new ListEnumerator(std::move(items), 0));
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != kIid) return E_NOINTERFACE;
        return this->template AnswerAs<Interface>(out);
    }

    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, Out* out, ULONG* fetched) override {
        if (out == nullptr || (wanted > 1 && fetched == nullptr)) return E_POINTER;
        ULONG given = 0;
        for (; given < wanted && next_ < items_.size(); ++given) out[given] = hand(items_[next_++]);
        if (fetched != nullptr) *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const std::size_t left = items_.size() - next_;
        next_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(Interface** out) override {
        return Guarded([&] {
            if (out == nullptr) return E_POINTER;
            *out = nullptr;
            *out = new ListEnumerator(items_, next_);
            return S_OK;
        });
    }

private:
    ListEnumerator(std::vector<Item> items, std::size_t next) : items_(std::move(items)), next_(next) {}

    ServerReference server_;
    std::vector<Item> items_;
    std::size_t next_;
};

}  // namespace tarvik::win32
