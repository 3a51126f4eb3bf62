#pragma once
// From a caught error to the HRESULT a COM method returns. The control's errors
// leave as FACILITY_CONTROL codes with their number, and their description as the
// thread's error information (IErrorInfo) or in the caller's EXCEPINFO; failures
// of the system keep their HRESULT.
#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include <tarvik/platform/error.hpp>

namespace tarvik::com {

// What the error information names as the one that reports: a ProgID, and the
// interface whose method failed.
struct ErrorSource {
    std::string progId;
    GUID interfaceId;
};

// MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number) for a control error.
HRESULT ControlErrorCode(int32_t number) noexcept;
// The control error a FACILITY_CONTROL code stands for; 0 for any other code.
int32_t ControlErrorNumber(HRESULT hr) noexcept;

// Records the error as the thread's error information and returns its code.
// A failed system call's error (its number the HRESULT itself) returns that HRESULT.
HRESULT Report(const Error& error, const ErrorSource& source) noexcept;
// A failure of the system's, `hr`, with a description of ours as the thread's error information.
HRESULT ReportFailure(HRESULT hr, std::string_view description, const ErrorSource& source) noexcept;
// For IDispatch::Invoke: the error goes into the caller's EXCEPINFO, the result is DISP_E_EXCEPTION.
HRESULT ReportException(const Error& error, const ErrorSource& source, EXCEPINFO* exception) noexcept;

// The edge of a COM method: no C++ exception crosses it.
template <class Body>
HRESULT Guarded(const ErrorSource& source, Body&& body) noexcept {
    try {
        return body();
    } catch (const Error& error) {
        return Report(error, source);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// The same for IDispatch::Invoke, whose errors go into the caller's EXCEPINFO.
template <class Body>
HRESULT GuardedDispatch(const ErrorSource& source, EXCEPINFO* exception, Body&& body) noexcept {
    try {
        return body();
    } catch (const Error& error) {
        return ReportException(error, source, exception);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace tarvik::com
