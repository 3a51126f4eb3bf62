#include "event_connection.hpp"

#include <vector>

#include <tarvik/com/com_owners.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>

namespace tarvik::win32 {

// A sink that does not answer to the event interface itself may still take it as IDispatch.
EventConnection::EventConnection(IConnectionPointContainer& owner)
    : ConnectionPoint(owner, ToGuid(server::EventInterface().guid), IID_IDispatch) {}

void EventConnection::Fire(platform::EventId id, std::span<int16_t> args) {
    std::vector<VARIANT> values(args.size());
    // IDispatch takes the arguments last to first; each is the control's own variable, by reference.
    for (std::size_t i = 0; i < args.size(); ++i) {
        VARIANT& value = values[args.size() - 1 - i];
        VariantInit(&value);
        V_VT(&value) = VT_I2 | VT_BYREF;
        V_I2REF(&value) = &args[i];
    }
    DISPPARAMS params{values.empty() ? nullptr : values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    ForEachSink([&](IDispatch& sink) {
        com::OwnedExceptionInfo exception;
        sink.Invoke(static_cast<DISPID>(id), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                    exception.Get(), nullptr);
    });
}

}  // namespace tarvik::win32
