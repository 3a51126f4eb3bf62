#pragma once
// A sink of __Tarvik for the tests: it counts Change and runs, on the first one,
// what the check gave it (a container ending the control from its handler), and
// on every one a handler of the host's that runs each time.
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <utility>

#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "site_objects.hpp"

namespace tarvik::wintest {

class ChangeSink final : public testing::Unknown<IDispatch> {
public:
    std::function<void()> onChange;
    std::function<void()> everyChange;
    int changes = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != win32::ToGuid(server::EventInterface().guid))
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        if (id != 1) return S_OK;  // Change
        ++changes;
        if (auto run = std::exchange(onChange, nullptr)) run();
        if (everyChange) everyChange();
        return S_OK;
    }
};

}  // namespace tarvik::wintest
