// The test server's one addition to the shipped server's objects: a fixed
// today, which a test container sets so that its transcript and the scripted
// host's agree on every date whatever the clock says.
#include <windows.h>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

// FALSE when the three numbers make no date; today then stays as it was.
extern "C" BOOL __cdecl TarvikTestFixToday(int year, int month, int day) {
    try {
        tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(year, month, day);
        return TRUE;
    } catch (const tarvik::Error&) {
        return FALSE;
    }
}
