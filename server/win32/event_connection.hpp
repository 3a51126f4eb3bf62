#pragma once
// The connection point of __Tarvik: the host's sinks, reached through IDispatch.
#include <windows.h>
#include <ocidl.h>

#include <span>

#include <tarvik/platform/framework.hpp>
#include "connection_point.hpp"

namespace tarvik::win32 {

class EventConnection final : public ConnectionPoint<IDispatch> {
public:
    explicit EventConnection(IConnectionPointContainer& owner);

    // Calls every sink with the event; a sink's failure does not stop the others.
    void Fire(platform::EventId id, std::span<int16_t> args);
};

}  // namespace tarvik::win32
