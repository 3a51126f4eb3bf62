#pragma once
// The edge of every COM method of the server: no C++ exception crosses it, the
// errors leave as tarvik/com/error_report.hpp says, in the control's name, and
// what the call changed reaches the windows once, as it returns.
#include <windows.h>
#include <oaidl.h>

#include <string_view>

#include <tarvik/com/error_report.hpp>
#include <tarvik/platform/core/update_rounds.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::win32 {

using com::ControlErrorCode;
using com::ControlErrorNumber;

// The control's ProgID and its dispatch interface.
const com::ErrorSource& ServerErrorSource() noexcept;

inline HRESULT Report(const Error& error) noexcept { return com::Report(error, ServerErrorSource()); }
inline HRESULT ReportFailure(HRESULT hr, std::string_view description) noexcept {
    return com::ReportFailure(hr, description, ServerErrorSource());
}
inline HRESULT ReportException(const Error& error, EXCEPINFO* exception) noexcept {
    return com::ReportException(error, ServerErrorSource(), exception);
}

template <class Body>
HRESULT GuardedDispatch(EXCEPINFO* exception, Body&& body) noexcept {
    const platform::core::UpdateScope updates;
    return com::GuardedDispatch(ServerErrorSource(), exception, std::forward<Body>(body));
}

template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    const platform::core::UpdateScope updates;
    return com::Guarded(ServerErrorSource(), std::forward<Body>(body));
}

}  // namespace tarvik::win32
