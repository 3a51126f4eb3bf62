#pragma once
// _Tarvik late-bound, as IDispatch: names and identifiers from the member table,
// arguments converted by the control's own conversions (as the windowless
// dispatch converts them, so a value means the same to every host), results in
// the types the type library declares. Malformed calls are refused, not followed.
#include <windows.h>
#include <oaidl.h>

#include <tarvik/server/win32/tarvik_interface.hpp>

namespace tarvik {
class Tarvik;
}

namespace tarvik::win32 {

// S_OK when GetIDsOfNames can go on: DISP_E_UNKNOWNINTERFACE for an interface
// other than IID_NULL, E_POINTER for no identifier array, E_INVALIDARG for no
// name array or a null name.
HRESULT CheckNamesCall(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids) noexcept;
// S_OK when Invoke can go on: DISP_E_UNKNOWNINTERFACE, or E_INVALIDARG for no
// parameters, arrays missing for their counts, or more named arguments than arguments.
HRESULT CheckInvokeCall(REFIID iid, const DISPPARAMS* params) noexcept;

// The member's identifier, then those of its arguments by name (their positions).
HRESULT MemberIds(LPOLESTR* names, UINT count, DISPID* ids) noexcept;

// Calls a member of the control. Font is read and written, and Text written,
// through the object's own functions: they know the font objects that cross the
// interface, and the values Text ignores.
HRESULT InvokeMember(ITarvik& object, Tarvik& control, DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result,
                     EXCEPINFO* exception, UINT* argumentError) noexcept;

}  // namespace tarvik::win32
