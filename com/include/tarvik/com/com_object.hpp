#pragma once
// A COM object (a site, a sink, a bag, an enumerator): counted references, made
// with one reference and deleted at the last Release, which any thread may call.
// A server's object that must keep its module loaded holds a reference to it too.
#include <windows.h>

#include <atomic>

namespace tarvik::com {

template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    virtual ~ComObject() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // For QueryInterface: hands out this object as `Interface`, with a reference.
    template <class Interface>
    HRESULT AnswerAs(void** out) noexcept {
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> count_{1};
};

}  // namespace tarvik::com
