#pragma once
// The control's handlers and the barrier they run behind. Each control has its
// own: two controls whose handlers write each other nest each within its own
// bound, as a container that gives every control a site of its own has it.
#include <string_view>
#include <utility>

#include <tarvik/platform/core/barrier.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

class HandlerRunner {
public:
    HandlerRunner() = default;
    HandlerRunner(const HandlerRunner&) = delete;
    HandlerRunner& operator=(const HandlerRunner&) = delete;

    ControlHandlers* Handlers() const noexcept { return handlers_; }
    // The handlers are bound once, when the control is built: error 5 after that.
    void Bind(ControlHandlers& handlers) {
        if (handlers_) Raise(kInvalidProcedureCall);
        handlers_ = &handlers;
    }
    // A control that is going runs nothing more.
    void Unbind() noexcept { handlers_ = nullptr; }

    // Runs one handler, as the core's routines take it: an error that leaves it is
    // reported and goes no further; nothing runs before the handlers are bound.
    template <class Call>
    void operator()(std::string_view handler, Call&& call) {
        barrier_.Run(handlers_, handler, std::forward<Call>(call),
                     [this](std::string_view name, const Error& error) { Unhandled(name, error); });
    }

    // Held while an event to the host runs.
    Nesting::Scope Event() { return barrier_.Event(); }
    // Whether one of the control's handlers, or an event it raised, is running now.
    bool Running() const noexcept { return barrier_.Running(); }

protected:
    ~HandlerRunner() = default;
    // Where the back-end reports an error that left a handler.
    virtual void Unhandled(std::string_view handler, const Error& error) = 0;

private:
    ControlHandlers* handlers_ = nullptr;
    Barrier barrier_;
};

// The handlers of a control whose host takes each error that leaves one
// (`host.Unhandled(handler, error)`), as Win32's and Qt's hosts do.
template <class Host>
class HostHandlers final : public HandlerRunner {
public:
    explicit HostHandlers(Host& host) noexcept : host_(host) {}

private:
    void Unhandled(std::string_view handler, const Error& error) override { host_.Unhandled(handler, error); }
    Host& host_;
};

}  // namespace tarvik::platform::core
