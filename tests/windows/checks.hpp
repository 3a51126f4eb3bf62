#pragma once
// The groups of checks the client runs against a registered Tarvikon.ocx.
#include <windows.h>
#include <oaidl.h>

namespace tarvik::wintest {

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

}  // namespace tarvik::wintest
