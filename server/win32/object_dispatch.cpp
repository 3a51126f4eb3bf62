#include "object_dispatch.hpp"

#include <string>
#include <vector>

#include <tarvik/com/com_object.hpp>
#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include "error_barrier.hpp"
#include "late_binding.hpp"
#include "server_module.hpp"
#include "variant_bridge.hpp"

namespace tarvik::win32 {

namespace {

// Asked of our wrappers only, to find the object inside: {7D0C6D12-5E0B-4F7E-9E1A-2B66A3F41C05}.
constexpr IID kObjectDispatchIid{0x7D0C6D12, 0x5E0B, 0x4F7E, {0x9E, 0x1A, 0x2B, 0x66, 0xA3, 0xF4, 0x1C, 0x05}};

class ObjectDispatch final : public com::ComObject<IDispatch> {
public:
    ObjectDispatch(ObjectRef object, const IID& alsoAnswers) : object_(std::move(object)), alsoAnswers_(alsoAnswers) {}

    const ObjectRef& Object() const noexcept { return object_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (iid == kObjectDispatchIid) {
            *out = this;  // not a reference: the caller only reads the object
            return S_OK;
        }
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != alsoAnswers_) return E_NOINTERFACE;
        return AnswerAs<IDispatch>(out);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (const HRESULT refused = CheckNamesCall(iid, names, count, ids); refused != S_OK) return refused;
        return Guarded([&] {
            if (count == 0) return S_OK;
            for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
            ids[0] = IdOf(com::Narrowed(std::wstring_view(names[0])));
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        });
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override {
        if (const HRESULT refused = CheckInvokeCall(iid, params); refused != S_OK) return refused;
        return GuardedDispatch(exception, [&] { return Call(id, flags, params, result); });
    }

private:
    DISPID IdOf(const std::string& name) {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (conv::NamesEqual(names_[i], name)) return static_cast<DISPID>(i + 1);
        names_.push_back(name);
        return static_cast<DISPID>(names_.size());
    }

    const std::string& NameOf(DISPID id) const {
        if (id < 1 || static_cast<std::size_t>(id) > names_.size()) Raise(kObjectDoesNotSupport);
        return names_[static_cast<std::size_t>(id - 1)];
    }

    HRESULT Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) {
        std::vector<Variant> args;
        if (params != nullptr)  // the arguments come last to first
            for (UINT i = params->cArgs; i > 0; --i) args.push_back(FromVariant(params->rgvarg[i - 1]));
        if (id == DISPID_VALUE && (flags & DISPATCH_PROPERTYGET) != 0 && args.empty()) {
            if (result != nullptr) ToVariant(object_->DefaultValue(), result);
            return S_OK;
        }
        const std::string& name = NameOf(id);
        if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
            if (args.size() != 1) Raise(kWrongArgumentCount);
            object_->Let(name, args[0]);
            return S_OK;
        }
        const Variant value =
            (flags & DISPATCH_PROPERTYGET) != 0 && args.empty() ? object_->Get(name) : object_->Call(name, args);
        if (result != nullptr) ToVariant(value, result);
        return S_OK;
    }

    ServerReference server_;
    ObjectRef object_;
    IID alsoAnswers_;
    std::vector<std::string> names_;
};

}  // namespace

com::ComPtr<IDispatch> NewObjectDispatch(ObjectRef object, const IID& alsoAnswers) {
    return com::ComPtr<IDispatch>::Adopt(new ObjectDispatch(std::move(object), alsoAnswers));
}

ObjectRef WrappedObject(IDispatch* dispatch) {
    void* ours = nullptr;
    if (dispatch == nullptr || FAILED(dispatch->QueryInterface(kObjectDispatchIid, &ours))) return nullptr;
    return static_cast<ObjectDispatch*>(ours)->Object();
}

}  // namespace tarvik::win32
