#pragma once
// The barrier between the framework and the control's handlers, and the bounds
// on nesting that turn runaway re-entry into error 28 instead of a crash.
#include <exception>
#include <string_view>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

inline constexpr int kMaxEventDepth = 64;
inline constexpr int kMaxHandlerDepth = 200;

// What left a handler, as the framework reports it.
Error AsError(std::exception_ptr thrown);

// One bounded kind of nesting. Once the bound has refused a call, every call is
// refused until the outermost one returns: refusing only the call at the bound
// would let each level below start its chain again, and re-entry that branches
// would run for ever.
class Nesting {
public:
    explicit constexpr Nesting(int bound) noexcept : bound_(bound) {}
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    int Depth() const noexcept { return depth_; }

    // One level of nesting, or error 28 when it is refused.
    class Scope {
    public:
        explicit Scope(Nesting& nesting) : nesting_(nesting) {
            if (nesting.refused_ || nesting.depth_ >= nesting.bound_) {
                nesting.refused_ = true;
                Raise(kOutOfStackSpace);
            }
            ++nesting.depth_;
        }
        ~Scope() {
            if (--nesting_.depth_ == 0) nesting_.refused_ = false;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Nesting& nesting_;
    };

private:
    int bound_;
    int depth_ = 0;
    bool refused_ = false;
};

// Handlers and the host's events, each nested within its own bound.
class Barrier {
public:
    // Runs one handler. An error that leaves it goes to `report` (the handler's
    // name and the error) and no further; a call beyond the bound raises error 28
    // to the caller. Nothing runs before the handlers are bound.
    template <class Call, class Report>
    void Run(ControlHandlers* handlers, std::string_view handler, Call&& call, Report&& report) {
        if (!handlers) return;
        const Nesting::Scope depth(handlers_);
        try {
            call(*handlers);
        } catch (...) {
            report(handler, AsError(std::current_exception()));
        }
    }

    // Held while an event to the host runs.
    Nesting::Scope Event() { return Nesting::Scope(events_); }

    int HandlerDepth() const noexcept { return handlers_.Depth(); }
    // Whether a handler, or an event to the host, is running now.
    bool Running() const noexcept { return handlers_.Depth() > 0 || events_.Depth() > 0; }
    int EventDepth() const noexcept { return events_.Depth(); }

private:
    Nesting handlers_{kMaxHandlerDepth};
    Nesting events_{kMaxEventDepth};
};

}  // namespace tarvik::platform::core
