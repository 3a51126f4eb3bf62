#pragma once
// A COM object of a container, a test or a tool (a site, a sink, a bag): counted
// references, made with one reference and deleted at the last Release. The
// server's own objects count themselves, since they also hold the module loaded.
#include <windows.h>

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
    ULONG count_ = 1;
};

}  // namespace tarvik::com
