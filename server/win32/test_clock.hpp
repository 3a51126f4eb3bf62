#pragma once
// A fixed today for the container tests: TARVIK_TODAY=YYYY-MM-DD in the
// process's environment, so that a container's transcript and the scripted
// host's agree on every date they compute, whatever the clock says.
namespace tarvik::win32 {

// Sets or clears the fixed today from the environment as it is now.
void ApplyTestClock();

}  // namespace tarvik::win32
