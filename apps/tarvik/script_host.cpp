#include "apps/tarvik/script_host.hpp"

#include <charconv>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "apps/tarvik/script_parser.hpp"
#include "control/tarvik.hpp"
#include "platform/conversions.hpp"
#include "platform/error.hpp"
#include "platform/headless/file_io.hpp"
#include "platform/headless/headless.hpp"
#include "platform/headless/property_bag.hpp"
#include "platform/headless/value_text.hpp"
#include "server/dispatch.hpp"
#include "server/type_library.hpp"

namespace tarvik::host {

namespace {

using headless::HeadlessSite;
using platform::Box;

// A failure that ends the run: the message, and the file and line it names.
struct Fatal {
    std::string where;  // "FILE:LINE"
    std::string message;
};

std::string Num(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
    (void)ec;
    return std::string(buffer, end);
}

std::string Quoted(std::string_view text) { return headless::PrintValue(Variant(text)); }

std::optional<Box> BoxNamed(std::string_view name) {
    if (conv::NamesEqual(name, "Text1")) return Box::Text1;
    if (conv::NamesEqual(name, "Text2")) return Box::Text2;
    if (conv::NamesEqual(name, "Text3")) return Box::Text3;
    return std::nullopt;
}

class Host final : public headless::Observer {
public:
    Host(std::ostream& out, std::filesystem::path base) : out_(out), base_(std::move(base)) {
        form_.SetObserver(this);
    }

    // A failure inside a host handler ends the run once the command that raised the event returns.
    void ThrowPending() {
        if (pending_) {
            const Fatal f = *pending_;
            pending_.reset();
            throw f;
        }
    }

    void Execute(const Command& c, const std::string& where) {
        if (pending_) return;
        where_ = where;
        switch (c.kind) {
        case Command::Kind::Today: conv::CurrentSettings().fixedToday = *c.values[0].get_if<Date>(); break;
        case Command::Kind::Locale:
            conv::CurrentSettings().order = c.text == "mdy"   ? conv::DateOrder::MonthDayYear
                                            : c.text == "ymd" ? conv::DateOrder::YearMonthDay
                                                              : conv::DateOrder::DayMonthYear;
            break;
        case Command::Kind::Mode: form_.SetUserMode(c.text == "run"); break;
        case Command::Kind::New: Place(c.control).InitNew(); break;
        case Command::Kind::Load: LoadControl(c); break;
        case Command::Kind::Save: SaveControl(c); break;
        case Command::Kind::Set: Guarded([&] {
                Variant value = c.values[0];
                server::PutProperty(ControlNamed(c.control), c.member, value);
            }, c.control);
            break;
        case Command::Kind::Get: Guarded([&] {
                const Variant v = server::GetProperty(ControlNamed(c.control), c.member);
                Line("= " + headless::PrintValue(v));
            }, c.control);
            break;
        case Command::Kind::Call: Guarded([&] {
                std::vector<Variant> args = c.values;
                const Variant v = server::CallMethod(ControlNamed(c.control), c.member, args);
                if (!v.IsEmpty()) Line("= " + headless::PrintValue(v));
            }, c.control);
            break;
        case Command::Kind::Focus: {
            HeadlessSite& site = SiteNamed(c.control);
            if (c.member.empty()) {
                form_.Focus(site);
            } else {
                const auto box = BoxNamed(c.member);
                if (!box) throw Fatal{where_, Excerpt(c.member) + " is not Text1, Text2 or Text3"};
                form_.Focus(site, *box);
            }
            break;
        }
        case Command::Kind::FocusNone: form_.FocusNone(); break;
        case Command::Kind::Type: form_.Type(c.text); break;
        case Command::Kind::Key: {
            int16_t shift = 0;
            for (const int16_t s : c.shifts) shift = static_cast<int16_t>(shift | s);
            if (!form_.PressKey(c.text, shift)) throw Fatal{where_, "unknown key " + Excerpt(c.text)};
            break;
        }
        case Command::Kind::Select: {
            HeadlessSite& site = SiteNamed(c.control);
            const auto box = BoxNamed(c.member);
            if (!box) throw Fatal{where_, Excerpt(c.member) + " is not Text1, Text2 or Text3"};
            form_.Select(site, *box, static_cast<int32_t>(*c.values[0].get_if<double>()),
                         static_cast<int32_t>(*c.values[1].get_if<double>()));
            break;
        }
        case Command::Kind::Resize:
            SiteNamed(c.control).UserControl().Size(static_cast<float>(*c.values[0].get_if<double>()),
                                                    static_cast<float>(*c.values[1].get_if<double>()));
            break;
        case Command::Kind::Show: Show(c.control); break;
        case Command::Kind::On: Register(c); break;
        case Command::Kind::Let: Let(c); break;
        }
    }

    // ---- headless::Observer
    void OnPropertyChanged(std::string_view control, std::string_view property) override {
        Line("PropertyChanged " + std::string(control) + "." + std::string(property));
    }
    void OnDataChanged(std::string_view control) override { Line("DataChanged " + std::string(control)); }
    void OnMsgBox(std::string_view, std::string_view text) override { Line("MsgBox " + Quoted(text)); }
    void OnFormShown(const platform::Form& form) override {
        Line("Form " + std::string(form.Name()) + " shown " + Num(form.Left()) + " " + Num(form.Top()) + " " +
             Num(form.Width()) + " " + Num(form.Height()));
    }
    void OnFormClosed(const platform::Form& form) override {
        Line("Form " + std::string(form.Name()) + " closed");
    }
    void OnUnhandled(std::string_view control, std::string_view handler, const Error& e) override {
        Line("Unhandled " + std::string(control) + "." + std::string(handler) + " " + std::to_string(e.Number()) +
             ": " + e.Description());
        ++unhandled_;
    }

private:
    struct Placed {
        HeadlessSite* site;
        std::unique_ptr<Tarvik> control;
    };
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

    void Line(const std::string& text) { out_ << std::string(2 + 2 * depth_, ' ') << text << '\n'; }

    template <class F> void Guarded(F&& f, const std::string& control) {
        SiteNamed(control);  // an unknown control ends the run, not the member call
        try {
            f();
        } catch (const Error& e) {
            Line("Error " + std::to_string(e.Number()) + ": " + e.Description());
        }
    }

    HeadlessSite& SiteNamed(const std::string& name) {
        auto it = placed_.find(name);
        if (it == placed_.end()) throw Fatal{where_, "no control named " + Excerpt(name) + " on the form"};
        return *it->second.site;
    }
    Tarvik& ControlNamed(const std::string& name) {
        SiteNamed(name);
        return *placed_.at(name).control;
    }

    HeadlessSite& Place(const std::string& name) {
        // The form compares names without regard to case, as the container does.
        if (placed_.count(name) != 0 || form_.Find(name) != nullptr)
            throw Fatal{where_, "a control named " + Excerpt(name) + " is already on the form"};
        HeadlessSite& site = form_.AddSite(name);
        auto control = std::make_unique<Tarvik>(site);
        site.Advise([this, name](platform::EventId id, std::span<int16_t> args) { OnEvent(name, id, args); });
        placed_.emplace(name, Placed{&site, std::move(control)});
        return site;
    }

    std::filesystem::path Resolve(const std::string& file) const {
        const std::filesystem::path p(file);
        return p.is_absolute() ? p : base_ / p;
    }

    void LoadControl(const Command& c) {
        headless::MemoryBag bag;
        const auto path = Resolve(c.text);
        try {
            bag = headless::ReadBagFile(path);
        } catch (const headless::BagFormatError& e) {
            throw Fatal{c.text + ":" + std::to_string(e.line), e.detail};
        } catch (const std::exception& e) {
            throw Fatal{where_, e.what()};
        }
        Place(c.control).Load(bag);
    }

    void SaveControl(const Command& c) {
        HeadlessSite& site = SiteNamed(c.control);
        headless::MemoryBag bag;
        const int before = unhandled_;
        site.Save(bag);
        if (unhandled_ != before) {
            // A save that failed half-way would lose the settings not yet written.
            Line("Not saved: the control could not store its settings");
            return;
        }
        if (c.text.empty()) {
            for (const auto& [key, value] : bag.Entries()) Line(key + " = " + headless::PrintValue(value));
            return;
        }
        try {
            headless::WriteBagFile(Resolve(c.text), bag);
        } catch (const std::exception& e) {
            throw Fatal{where_, e.what()};
        }
    }

    void Show(const std::string& name) {
        HeadlessSite& site = SiteNamed(name);
        const headless::ControlView v = headless::View(site);
        const auto b = [](bool x) { return std::string(x ? "True" : "False"); };
        Line(name + " surface " + Num(v.width) + " " + Num(v.height) + " scale=" + Num(v.scaleWidth) +
             " border=" + std::to_string(v.borderStyle) + " enabled=" + b(v.enabled));
        const auto geometry = [&](const headless::ElementView& e) {
            return Num(e.left) + " " + Num(e.top) + " " + Num(e.width) + " " + Num(e.height);
        };
        Line(name + ".Picture1 " + geometry(v.picture1) + " border=" + std::to_string(v.picture1.borderStyle) +
             " back=" + std::to_string(v.picture1.backColor));
        const std::pair<const char*, const headless::ElementView*> boxes[] = {
            {"Text1", &v.text1}, {"Text2", &v.text2}, {"Text3", &v.text3}};
        for (const auto& [boxName, e] : boxes) {
            Line(name + "." + boxName + " " + geometry(*e) + " " + Quoted(e->text) + " sel=" +
                 std::to_string(e->selStart) + "," + std::to_string(e->selLength) + " locked=" + b(e->locked));
        }
        Line(name + ".Label1 " + geometry(v.label1) + " " + Quoted(v.label1.text));
        Line(name + ".Label2 " + geometry(v.label2) + " " + Quoted(v.label2.text));
        Line(name + " focus=" + v.focus);
    }

    void Register(const Command& c) {
        SiteNamed(c.control);
        const server::Event* event = server::EventNamed(c.member);
        if (event == nullptr) throw Fatal{where_, "the control has no event " + Excerpt(c.member)};
        handlers_[{c.control, event->dispid}].push_back(Handler{c.handler, c.handlerSource, where_});
    }

    void OnEvent(const std::string& control, platform::EventId id, std::span<int16_t> args) {
        const server::Event* event = server::EventWithId(static_cast<int32_t>(id));
        std::string line = "Event " + control + "." + std::string(event ? event->name : "?");
        if (event != nullptr) {
            for (size_t i = 0; i < event->parameters.size() && i < args.size(); ++i)
                line += " " + std::string(event->parameters[i].name) + "=" + std::to_string(args[i]);
        }
        Line(line);
        const auto found = handlers_.find({control, static_cast<int32_t>(id)});
        if (found == handlers_.end()) return;
        const std::vector<Handler> handlers = found->second;  // a handler may register no others, but stay safe
        for (const Handler& h : handlers) {
            Line("[" + control + "." + std::string(event ? event->name : "?") + "] > " + h.source);
            ++depth_;
            contexts_.push_back(EventContext{event, args});
            const std::string outerWhere = where_;
            bool failed = false;
            try {
                Execute(*h.command, h.where);
            } catch (const Fatal& f) {
                // Never thrown through the control: kept until its command returns.
                if (!pending_) pending_ = f;
                failed = true;
            }
            contexts_.pop_back();
            --depth_;
            where_ = outerWhere;
            if (failed) break;
        }
    }

    void Let(const Command& c) {
        if (contexts_.empty()) throw Fatal{where_, "let is only allowed inside a handler"};
        const EventContext& context = contexts_.back();
        if (context.event != nullptr) {
            for (size_t i = 0; i < context.event->parameters.size() && i < context.args.size(); ++i) {
                if (!conv::NamesEqual(context.event->parameters[i].name, c.member)) continue;
                try {
                    context.args[i] = conv::ToI2(c.values[0]);
                } catch (const Error& e) {
                    Line("Error " + std::to_string(e.Number()) + ": " + e.Description());
                }
                return;
            }
        }
        Line("Error 438: the event has no argument " + Excerpt(c.member));
    }

    std::ostream& out_;
    std::filesystem::path base_;
    headless::HeadlessForm form_;
    std::map<std::string, Placed> placed_;
    std::map<std::pair<std::string, int32_t>, std::vector<Handler>> handlers_;
    std::vector<EventContext> contexts_;
    int depth_ = 0;
    int unhandled_ = 0;
    std::string where_;
    std::optional<Fatal> pending_;
};

}  // namespace

int RunScript(std::istream& in, const std::string& name, const std::filesystem::path& base, std::ostream& out,
              std::ostream& err) {
    const conv::Settings saved = conv::CurrentSettings();
    Host host(out, base);
    std::string line;
    int number = 0;
    int status = 0;
    // A transcript that can no longer be written ends the run: nobody would see what follows.
    while (out && std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.starts_with(headless::kByteOrderMark)) line.erase(0, headless::kByteOrderMark.size());
        if (IsSkipped(line)) continue;
        const std::string where = name + ":" + std::to_string(number);
        try {
            const Command command = ParseCommand(line);
            out << "> " << command.source << '\n';
            host.Execute(command, where);
            host.ThrowPending();
        } catch (const ScriptError& e) {
            out.flush();
            err << where << ": " << Printable(e.what()) << '\n';
            status = 1;
            break;
        } catch (const Fatal& f) {
            out.flush();
            err << Printable(f.where) << ": " << Printable(f.message) << '\n';
            status = 1;
            break;
        } catch (const std::exception& e) {
            // Nothing of the control's may end the host; say where it happened and stop.
            out.flush();
            err << where << ": the host failed: " << Printable(e.what()) << '\n';
            status = 1;
            break;
        }
    }
    out.flush();
    if (!out) {
        err << name << ": cannot write the transcript\n";
        status = 1;
    }
    conv::CurrentSettings() = saved;
    return status;
}

}  // namespace tarvik::host
