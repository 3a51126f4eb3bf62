#pragma once
// The connection point of IPropertyNotifySink: the container hears of each
// property the control reports changed.
#include <windows.h>
#include <ocidl.h>

#include "connection_point.hpp"

namespace tarvik::win32 {

class PropertyNoticeConnection final : public ConnectionPoint<IPropertyNotifySink> {
public:
    explicit PropertyNoticeConnection(IConnectionPointContainer& owner) noexcept
        : ConnectionPoint(owner, IID_IPropertyNotifySink) {}

    void Changed(DISPID id) {
        ForEachSink([id](IPropertyNotifySink& sink) { sink.OnChanged(id); });
    }
};

}  // namespace tarvik::win32
