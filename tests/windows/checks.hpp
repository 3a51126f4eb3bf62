#pragma once
// The groups of checks the client runs against a registered Tarvikon.ocx.
#include <windows.h>
#include <oaidl.h>

#include <string>

namespace tarvik::wintest {

// The COM support on its own: values both ways, the dispatch of named members, errors reported as HRESULTs.
void CheckComSupport();
// The registered library against the description: every type, member, identifier, flag and help string.
void CheckTypeLibrary();
// Every member called through IDispatch, by name and by identifier; a control error as an exception.
void CheckAutomation(IDispatch& control);
// Change and the key events reach every connected sink.
void CheckEvents(IDispatch& control);
// A held class object keeps the server loaded; run while no object of the server lives.
void CheckServerLifetime();
// Calls with missing arrays are refused, not followed.
void CheckMalformedCalls(IDispatch& control);
// Interfaces asked of IDispatch, its own function names, type information, argument conversion, extents.
void CheckDispatchConventions(IDispatch& control);
// Every connection point lists its connections.
void CheckConnections(IDispatch& control);
// A Change handler may release the caller's last reference during a Text write.
void CheckReleaseFromChange();
// The shipped server reads no environment for today's date.
void CheckNoEnvironment();
// Both proxy keys of each interface agree.
void CheckProxyRegistration();
// The library found from every locale, and the control called from another apartment.
void CheckLocales(IDispatch& control);
// Text written with values that are no date (Null, Missing, arrays) is left as it was, without an error.
void CheckTextValues(IDispatch& control);
// The face name a standard font object made for `name` reports (Wine reports the face it substitutes).
std::string StandardFaceName(const wchar_t* name);
// Font is the system's standard font object: the one assigned, the same at every read, followed when it changes.
void CheckStandardFont();

}  // namespace tarvik::wintest
