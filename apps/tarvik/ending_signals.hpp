#pragma once
// What `tarvik run` does when SIGINT, SIGTERM or SIGHUP ends it: the temporary of a
// save in progress is removed, then the signal ends the program as it would have.

namespace tarvik::host {

void RemoveTemporariesOnEndingSignals();

}  // namespace tarvik::host
