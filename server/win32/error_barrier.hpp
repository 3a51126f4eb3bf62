#pragma once
// The edge of every COM method: no C++ exception crosses it. The control's errors
// leave as FACILITY_CONTROL codes with their number and description as error
// information; failures of the system keep their HRESULT.
#include <windows.h>
#include <oaidl.h>

#include <new>
#include <string_view>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/win32/window_updates.hpp>

namespace tarvik::win32 {

// MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number) for a control error.
HRESULT ControlErrorCode(int32_t number) noexcept;
// The control error a FACILITY_CONTROL code stands for; 0 for any other code.
int32_t ControlErrorNumber(HRESULT hr) noexcept;

// Records the error as the thread's error information and returns its code.
HRESULT Report(const Error& error) noexcept;
// A failure of the system's, `hr`, with a description of ours as the thread's error information.
HRESULT ReportFailure(HRESULT hr, std::string_view description) noexcept;

// For IDispatch::Invoke: the error goes into the caller's EXCEPINFO, the result is DISP_E_EXCEPTION.
HRESULT ReportException(const Error& error, EXCEPINFO* exception) noexcept;

template <class Body>
HRESULT GuardedDispatch(EXCEPINFO* exception, Body&& body) noexcept {
    const UpdateScope updates;  // what the call changed reaches the windows once, as it returns
    try {
        return body();
    } catch (const Error& error) {
        return ReportException(error, exception);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    const UpdateScope updates;
    try {
        return body();
    } catch (const Error& error) {
        return Report(error);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace tarvik::win32
