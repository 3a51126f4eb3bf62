#pragma once
// An IDispatch whose members are a table of names and one handler: a container's
// ambient properties and extender, the sink of a control's events, an object with
// no members at all. `also` is one more interface it answers as (the event
// interface of a sink). Without a handler every call finds no member.
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/com/com_object.hpp>

namespace tarvik::com {

class NamedDispatch : public ComObject<IDispatch> {
public:
    using Names = std::vector<std::pair<std::wstring, DISPID>>;
    // A call without arguments has an empty DISPPARAMS; `result` is null when the caller wants none.
    using Handler = std::function<HRESULT(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result)>;
    NamedDispatch(Names names, Handler handler, IID also = IID_NULL)
        : names_(std::move(names)), handler_(std::move(handler)), also_(also) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    // Names match without regard to case; each unknown one is DISPID_UNKNOWN.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override;

private:
    Names names_;
    Handler handler_;
    IID also_;
};

}  // namespace tarvik::com
