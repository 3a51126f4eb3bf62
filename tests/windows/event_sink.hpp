#pragma once
// A sink of __Tarvik for the tests: it counts Change and runs, on the first one,
// what the check gave it (a container ending the control from its handler), and
// on every one a handler of the host's that runs each time.
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <utility>

#include <tarvik/com/named_dispatch.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>

namespace tarvik::wintest {

class ChangeSink final : public com::NamedDispatch {
public:
    ChangeSink()
        : NamedDispatch(
              {},
              [this](DISPID id, WORD, DISPPARAMS&, VARIANT*) {
                  if (id != 1) return S_OK;  // Change
                  ++changes;
                  if (auto run = std::exchange(onChange, nullptr)) run();
                  if (everyChange) everyChange();
                  return S_OK;
              },
              win32::ToGuid(server::EventInterface().guid)) {}

    std::function<void()> onChange;
    std::function<void()> everyChange;
    int changes = 0;
};

}  // namespace tarvik::wintest
