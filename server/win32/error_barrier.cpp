#include "error_barrier.hpp"

#include <oleauto.h>

#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>
#include "com_ptr.hpp"
#include "wide_text.hpp"

namespace tarvik::win32 {

namespace {

void SetErrorInformation(std::string_view text) {
    ComPtr<ICreateErrorInfo> created;
    if (FAILED(CreateErrorInfo(created.Out()))) return;
    std::wstring source = Widened(server::ProgId());
    std::wstring description = Widened(text);
    created->SetGUID(ToGuid(server::DispatchInterface().guid));
    created->SetSource(source.data());
    created->SetDescription(description.data());
    if (const auto info = created.As<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.Get());
}

}  // namespace

HRESULT ControlErrorCode(int32_t number) noexcept {
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, static_cast<unsigned>(number) & 0xFFFF);
}

int32_t ControlErrorNumber(HRESULT hr) noexcept {
    return FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_CONTROL ? HRESULT_CODE(hr) : 0;
}

HRESULT Report(const Error& error) noexcept {
    // Our own wrappers of failed system calls carry the HRESULT itself as the number.
    if (error.Number() < 0) return static_cast<HRESULT>(error.Number());
    try {
        SetErrorInformation(error.Description());
    } catch (...) {
        // The code alone still tells the caller what failed.
    }
    return ControlErrorCode(error.Number());
}

HRESULT ReportFailure(HRESULT hr, std::string_view description) noexcept {
    try {
        SetErrorInformation(description);
    } catch (...) {
        // The code alone still tells the caller what failed.
    }
    return hr;
}

HRESULT ReportException(const Error& error, EXCEPINFO* exception) noexcept {
    if (error.Number() < 0) return static_cast<HRESULT>(error.Number());
    if (exception != nullptr) {
        *exception = {};
        exception->scode = ControlErrorCode(error.Number());
        try {
            exception->bstrSource = Bstr(server::ProgId()).Detach();
            exception->bstrDescription = Bstr(std::string_view(error.Description())).Detach();
        } catch (...) {
            // The code alone still tells the caller what failed.
        }
    }
    return DISP_E_EXCEPTION;
}

}  // namespace tarvik::win32
