#pragma once
// What every scripted host does the same way, whatever drives the control: the
// loop over a script's lines with its exit status, the transcript's lines, the
// host handlers (`on`) and `let`, `show` from a view of the control, and the bag
// files. A host adds how it places and drives the controls.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/script/control_view.hpp>
#include <tarvik/script/script_parser.hpp>
#include <tarvik/server/type_library.hpp>

namespace tarvik::host {

// A failure that ends the run: the message, and the file and line it names.
struct Fatal {
    std::string where;  // "FILE:LINE"
    std::string message;
};

// A single-precision number in the shortest form that reads back the same.
std::string Num(double v);
std::string Quoted(std::string_view text);
std::optional<platform::Box> BoxNamed(std::string_view name);

class ScriptSession {
public:
    ScriptSession(std::ostream& out, std::filesystem::path base);
    virtual ~ScriptSession() = default;
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Runs the script's lines; returns the exit status (0 ran to its end, 1 a line failed).
    int Run(std::istream& in, const std::string& name, std::ostream& err);

    // Runs one command; Fatal ends the run.
    virtual void Execute(const Command& c, const std::string& where) = 0;

protected:
    // One line of what a command caused, at the depth of the handler running now.
    void Line(const std::string& text);
    void ErrorLine(int32_t number, std::string_view description);
    [[noreturn]] void Fail(std::string message) const { throw Fatal{where_, std::move(message)}; }
    // A failure inside a host handler waits for the command that raised the event.

    // The control raised an event: its line, then the host's handlers for it in order.
    // `args` are the event's by-reference arguments, which `let` changes.
    void Raised(const std::string& control, int32_t dispid, std::span<int16_t> args);
    // `on` and `let`; the host has checked that the control exists.
    void Register(const Command& c);
    void Let(const Command& c);

    // `labels`: false where the host cannot see the labels, which then print no line.
    void Show(const std::string& name, const script::ControlView& view, bool labels = true);
    void PrintBag(const bag::MemoryBag& bag);
    bag::MemoryBag ReadBag(const std::string& file) const;
    void WriteBag(const std::string& file, const bag::MemoryBag& bag) const;
    std::filesystem::path Resolve(const std::string& file) const;

    std::string where_;

private:
    struct Handler {
        std::shared_ptr<const Command> command;
        std::string source;
        std::string where;
    };
    // The event being handled, for `let`.
    struct EventContext {
        const server::Event* event;
        std::span<int16_t> args;
    };

    void ThrowPending();

    std::ostream& out_;
    std::filesystem::path base_;
    std::map<std::pair<std::string, int32_t>, std::vector<Handler>> handlers_;
    std::vector<EventContext> contexts_;
    int depth_ = 0;
    std::optional<Fatal> pending_;
};

}  // namespace tarvik::host
