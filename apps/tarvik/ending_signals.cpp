#include "ending_signals.hpp"

#ifndef _WIN32

#include <csignal>

#include <tarvik/platform/bag/file_io.hpp>

namespace tarvik::host {
namespace {

extern "C" void OnEndingSignal(int signal) {
    bag::RemoveTemporariesInProgress();
    // Ended by the signal itself, so that the parent sees how it ended (a shell's 128 + N).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void RemoveTemporariesOnEndingSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        // A signal the caller ignored (nohup) stays ignored.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace tarvik::host

#endif  // _WIN32
