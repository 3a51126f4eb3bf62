#include <tarvik/com/load_error_log.hpp>

namespace tarvik::com {

HRESULT LoadErrorLog::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IErrorLog) return E_NOINTERFACE;
    return AnswerAs<IErrorLog>(out);
}

HRESULT LoadErrorLog::AddError(LPCOLESTR key, EXCEPINFO* error) {
    if (error == nullptr) return E_POINTER;
    added_(key == nullptr ? std::wstring() : std::wstring(key), *error);
    return S_OK;
}

}  // namespace tarvik::com
