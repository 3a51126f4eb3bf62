#pragma once
// A property bag for the test containers that keeps each key's VARIANT as written,
// in the order written, and answers a read with a copy (keys match without regard
// to case); it notes each key asked for.
#include <windows.h>
#include <ocidl.h>

#include <string>
#include <vector>

#include <tarvik/com/com_object.hpp>

namespace tarvik::wintest {

class VariantBag final : public com::ComObject<IPropertyBag> {
public:
    std::vector<std::wstring> asked;

    ~VariantBag() override {
        for (auto& [key, value] : entries_) VariantClear(&value);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IPropertyBag) return E_NOINTERFACE;
        return AnswerAs<IPropertyBag>(out);
    }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR key, VARIANT* value, IErrorLog*) override {
        asked.emplace_back(key);
        for (auto& [k, v] : entries_)
            if (lstrcmpiW(k.c_str(), key) == 0) return VariantCopy(value, &v);
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR key, VARIANT* value) override {
        for (auto& [k, v] : entries_)
            if (lstrcmpiW(k.c_str(), key) == 0) return VariantCopy(&v, value);
        entries_.emplace_back(key, VARIANT{});
        VariantInit(&entries_.back().second);
        return VariantCopy(&entries_.back().second, value);
    }

private:
    std::vector<std::pair<std::wstring, VARIANT>> entries_;
};

}  // namespace tarvik::wintest
