#pragma once
// The calls the server makes into the system's window and drawing libraries,
// counted and timed: the entries of its import table are pointed at counting
// wrappers, so the server itself is not changed. The time of a call is its own
// (exclusive): what the counted calls made inside it is taken off. SendMessageW
// and CallWindowProcW hold the window procedures they run (the EDIT's own work,
// and the control's handlers), less the counted calls those made.
#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvik::winbench {

struct SystemCallCount {
    std::string_view name;
    int64_t calls = 0;
    int64_t ticks = 0;  // of the performance counter, exclusive
};

class SystemCallCensus {
public:
    // Patches the import table of `server`; counting starts with Start().
    explicit SystemCallCensus(HMODULE server);
    ~SystemCallCensus();
    SystemCallCensus(const SystemCallCensus&) = delete;
    SystemCallCensus& operator=(const SystemCallCensus&) = delete;

    // Counting goes on between Start and Stop, adding up over any number of them.
    void Start();
    void Stop();
    // The functions counted, with what was seen while counting.
    std::vector<SystemCallCount> Counts() const;
    // EM_SETSEL and WM_SETTEXT among the server's SendMessageW calls.
    int64_t SelectionsSent() const;
    int64_t TextsSent() const;
};

}  // namespace tarvik::winbench
