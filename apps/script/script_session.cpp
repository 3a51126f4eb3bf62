/*
 * Reads a script line by line, echoes each parsed command to the transcript and executes it,
 * ending at the first failure with status 1. While a command runs, the control's events arrive in
 * Raised, which runs the registered handlers nested inside that command. A handler's Fatal is
 * parked in pending_ and rethrown by ThrowPending after the outer command has returned to Run.
 * Three members follow the nesting: depth_ sets the indentation, contexts_ holds the event
 * arguments that Let may change, and where_ names the script position blamed for a failure.
 */
#include <tarvik/script/script_session.hpp>

#include <charconv>
#include <istream>
#include <ostream>

#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::host {

std::string Num(double v) {
    char buffer[64];
    // Narrowing to float makes to_chars pick the fewest digits that identify the float, so
    // 0.10000000149 prints as 0.1. The buffer is larger than any shortest float text, which is why
    // ec is not examined.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
    (void)ec;
    // to_chars writes no terminating null, so the string is built from the range up to end.
    return std::string(buffer, end);
}

std::string Quoted(std::string_view text) { return bag::PrintValue(Variant(text)); }

std::optional<platform::Box> BoxNamed(std::string_view name) {
    if (conv::NamesEqual(name, "Text1")) return platform::Box::Text1;
    if (conv::NamesEqual(name, "Text2")) return platform::Box::Text2;
    if (conv::NamesEqual(name, "Text3")) return platform::Box::Text3;
    return std::nullopt;
}

ScriptSession::ScriptSession(std::ostream& out, std::filesystem::path base) : out_(out), base_(std::move(base)) {}

int ScriptSession::Run(std::istream& in, const std::string& name, std::ostream& err) {
    const std::string shown = ShownName(name);
    std::string line;
    int number = 0;
    int status = 0;
    // A transcript that can no longer be written ends the run: nobody would see what follows.
    while (out_ && std::getline(in, line)) {
        // Skipped lines are counted too, so the number in a message matches the line in the
        // script.
        ++number;
        // getline removes only the line feed; a script with CR LF line ends would otherwise leave
        // a carriage return in the command.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The mark can stand only at the very start of the input, and it has to go before the line
        // is tested or parsed.
        if (number == 1 && line.starts_with(bag::kByteOrderMark)) line.erase(0, bag::kByteOrderMark.size());
        if (IsSkipped(line)) continue;
        const std::string where = shown + ":" + std::to_string(number);
        try {
            const Command command = ParseCommand(line);
            // The echo follows parsing, so a line that does not parse shows up only in the error
            // stream.
            out_ << "> " << command.source << '\n';
            // With a failure already parked, the command is echoed but not executed, and
            // ThrowPending below reports that failure.
            if (!pending_) {
                where_ = where;
                Execute(command, where);
            }
            // Execute can return normally although a handler failed inside it; this turns the
            // parked failure into an ordinary one for the catch below.
            ThrowPending();
        } catch (const ScriptError& e) {
            // Flushed before the message is written, so that on a shared terminal the echoed
            // command comes before its error.
            out_.flush();
            err << where << ": " << Printable(e.what()) << '\n';
            status = 1;
            break;
        } catch (const Fatal& f) {
            out_.flush();
            // A Fatal carries its own position, which may be a handler's line or a line of a bag
            // file instead of the command just echoed.
            err << Printable(f.where) << ": " << Printable(f.message) << '\n';
            status = 1;
            break;
        } catch (const std::exception& e) {
            // Nothing of the control's may end the host; say where it happened and stop.
            out_.flush();
            err << where << ": the host failed: " << Printable(e.what()) << '\n';
            status = 1;
            break;
        }
    }
    // Buffered text may fail only when it is really written, so the flush has to come before the
    // stream is tested.
    out_.flush();
    if (!out_) {
        err << shown << ": cannot write the transcript\n";
        status = 1;
    }
    return status;
}

void ScriptSession::ThrowPending() {
    if (pending_) {
        // Copied first because reset destroys the stored failure; pending_ must be empty before
        // the throw, or the same failure would be reported again.
        const Fatal f = *pending_;
        pending_.reset();
        throw f;
    }
}

// Two spaces, plus two for each handler level: a command's own output is indented by 2, that of a
// handler it triggers by 4.
void ScriptSession::Line(const std::string& text) { out_ << std::string(2 + 2 * depth_, ' ') << text << '\n'; }

void ScriptSession::ErrorLine(int32_t number, std::string_view description) {
    Line("Error " + std::to_string(number) + ": " + std::string(description));
}

// Logs the event, then runs its handlers in the order they were registered. args is a view of the
// caller's values, so what Let writes is seen by later handlers and by the caller once this
// returns.
void ScriptSession::Raised(const std::string& control, int32_t dispid, std::span<int16_t> args) {
    const server::Event* event = server::EventWithId(dispid);
    const std::string eventName(event ? event->name : "?");
    std::string line = "Event " + control + "." + eventName;
    if (event != nullptr) {
        // Bounded by both lengths, since the description and the caller may disagree on the number
        // of arguments.
        for (size_t i = 0; i < event->parameters.size() && i < args.size(); ++i)
            line += " " + std::string(event->parameters[i].name) + "=" + std::to_string(args[i]);
    }
    Line(line);
    const auto found = handlers_.find({control, dispid});
    if (found == handlers_.end()) return;
    const std::vector<Handler> handlers = found->second;  // a handler may register no others, but stay safe
    for (const Handler& h : handlers) {
        Line("[" + control + "." + eventName + "] > " + h.source);
        ++depth_;
        contexts_.push_back(EventContext{event, args});
        const std::string outerWhere = where_;
        bool failed = false;
        try {
            where_ = h.where;
            // While a failure is pending, handlers are still listed in the transcript but their
            // commands do not run.
            if (!pending_) Execute(*h.command, h.where);
        } catch (const Fatal& f) {
            // Never thrown through the control: kept until its command returns.
            if (!pending_) pending_ = f;
            failed = true;
        }
        contexts_.pop_back();
        --depth_;
        // Restored so that a later failure of the outer command is blamed on its own line.
        where_ = outerWhere;
        if (failed) break;
    }
}

void ScriptSession::Register(const Command& c) {
    const server::Event* event = server::EventNamed(c.member);
    if (event == nullptr) Fail("the control has no event " + Excerpt(c.member));
    // where_ is the registering line, so a failure in the handler points there and not at the
    // command that raised the event.
    handlers_[{c.control, event->dispid}].push_back(Handler{c.handler, c.handlerSource, where_});
}

void ScriptSession::Let(const Command& c) {
    if (contexts_.empty()) Fail("let is only allowed inside a handler");
    // Events can nest; the innermost one, pushed last, is the one whose arguments can be changed.
    const EventContext& context = contexts_.back();
    if (context.event != nullptr) {
        for (size_t i = 0; i < context.event->parameters.size() && i < context.args.size(); ++i) {
            if (!conv::NamesEqual(context.event->parameters[i].name, c.member)) continue;
            try {
                // If the conversion throws, nothing has been assigned: the argument keeps its
                // value, the error goes to the transcript and the script continues.
                context.args[i] = conv::ToI2(c.values[0]);
            } catch (const Error& e) {
                ErrorLine(e.Number(), e.Description());
            }
            return;
        }
    }
    Line("Error 438: the event has no argument " + Excerpt(c.member));
}

void ScriptSession::Show(const std::string& name, const script::ControlView& v, bool labels) {
    const auto b = [](bool x) { return std::string(x ? "True" : "False"); };
    Line(name + " surface " + Num(v.width) + " " + Num(v.height) + " scale=" + Num(v.scaleWidth) +
         " border=" + std::to_string(v.borderStyle) + " enabled=" + b(v.enabled));
    const auto geometry = [&](const script::ElementView& e) {
        return Num(e.left) + " " + Num(e.top) + " " + Num(e.width) + " " + Num(e.height);
    };
    Line(name + ".Picture1 " + geometry(v.picture1) + " border=" + std::to_string(v.picture1.borderStyle) +
         " back=" + std::to_string(v.picture1.backColor));
    const std::pair<const char*, const script::ElementView*> boxes[] = {
        {"Text1", &v.text1}, {"Text2", &v.text2}, {"Text3", &v.text3}};
    for (const auto& [boxName, e] : boxes) {
        Line(name + "." + boxName + " " + geometry(*e) + " " + Quoted(e->text) + " sel=" + std::to_string(e->selStart) +
             "," + std::to_string(e->selLength) + " locked=" + b(e->locked));
    }
    if (labels) {
        Line(name + ".Label1 " + geometry(v.label1) + " " + Quoted(v.label1.text));
        Line(name + ".Label2 " + geometry(v.label2) + " " + Quoted(v.label2.text));
    }
    Line(name + " focus=" + v.focus);
}

void ScriptSession::PrintBag(const bag::MemoryBag& bag) {
    for (const auto& [key, value] : bag.Entries()) Line(key + " = " + bag::PrintValue(value));
}

std::filesystem::path ScriptSession::Resolve(const std::string& file) const {
    const std::filesystem::path p(file);
    // Written with forward slashes on every system, so messages naming it read the same.
    return p.is_absolute() ? p : std::filesystem::path((base_ / p).generic_string());
}

// The file layer's messages are composed here, so that a long name is cut and the reason kept.
bag::MemoryBag ScriptSession::ReadBag(const std::string& file) const {
    // The two failures below are blamed on different places: a file that cannot be read on the
    // script line in where_, malformed content on the line of the bag file itself, as in
    // "form.bag:3".
    const std::filesystem::path path = Resolve(file);
    std::string text;
    try {
        text = bag::ReadFileText(path);
    } catch (const bag::FileError& e) {
        throw Fatal{where_, "cannot read bag file '" + ShownName(path.string()) + "': " + e.what()};
    }
    try {
        return bag::ParseBag(text);
    } catch (const bag::BagFormatError& e) {
        throw Fatal{ShownName(file) + ":" + std::to_string(e.line), e.detail};
    }
}

void ScriptSession::WriteBag(const std::string& file, const bag::MemoryBag& bag) const {
    const std::filesystem::path path = Resolve(file);
    try {
        // The complete text is composed before the file layer is called, so the file is not
        // touched until there is something to write.
        bag::ReplaceFileText(path, bag::BagText(bag));
    } catch (const bag::FileError& e) {
        throw Fatal{where_, "cannot write bag file '" + ShownName(path.string()) + "': " + e.what()};
    }
}

}  // namespace tarvik::host
