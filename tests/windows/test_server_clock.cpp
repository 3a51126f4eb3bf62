// The test server's additions to the shipped server's objects: a fixed today,
// which a test container sets so that its transcript and the scripted host's
// agree on every date whatever the clock says, and a listener for the errors
// that leave the control's handlers, which the shipped server tells only the debugger.
#include <windows.h>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include "unhandled_listener.hpp"

// FALSE when the three numbers make no date; today then stays as it was.
extern "C" BOOL __cdecl TarvikTestFixToday(int year, int month, int day) {
    try {
        tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(year, month, day);
        return TRUE;
    } catch (const tarvik::Error&) {
        return FALSE;
    }
}

// The container's listener for errors that leave the control's handlers (the read
// handler's excepted, which the error log of a load has); null stops it.
extern "C" void __cdecl TarvikTestListenUnhandled(tarvik::win32::UnhandledListener listener) {
    tarvik::win32::ListenUnhandled(listener);
}
