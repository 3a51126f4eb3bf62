#include "script_host.hpp"

#include <map>
#include <memory>
#include <ostream>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/script/control_view.hpp>
#include <tarvik/script/key_names.hpp>
#include <tarvik/script/script_parser.hpp>
#include <tarvik/script/script_session.hpp>
#include <tarvik/server/dispatch.hpp>

namespace tarvik::host {

namespace {

using headless::HeadlessSite;

class Host final : public ScriptSession, public headless::Observer {
public:
    Host(std::ostream& out, std::filesystem::path base) : ScriptSession(out, std::move(base)) {
        form_.SetObserver(this);
    }

    void Execute(const Command& c, const std::string&) override {
        switch (c.kind) {
        case Command::Kind::Today: conv::CurrentSettings().fixedToday = *c.values[0].get_if<Date>(); break;
        case Command::Kind::Locale: conv::CurrentSettings().order = LocaleOrder(c); break;
        case Command::Kind::Mode: form_.SetUserMode(c.text == "run"); break;
        case Command::Kind::New: Place(c.control).InitNew(); break;
        case Command::Kind::Load: LoadControl(c); break;
        case Command::Kind::Save: SaveControl(c); break;
        case Command::Kind::Set:
            Guarded(
                [&] {
                    Variant value = c.values[0];
                    server::PutProperty(ControlNamed(c.control), c.member, value);
                },
                c.control);
            break;
        case Command::Kind::Get:
            Guarded(
                [&] {
                    const Variant v = server::GetProperty(ControlNamed(c.control), c.member);
                    Line("= " + bag::PrintValue(v));
                },
                c.control);
            break;
        case Command::Kind::Call:
            Guarded(
                [&] {
                    std::vector<Variant> args = c.values;
                    const Variant v = server::CallMethod(ControlNamed(c.control), c.member, args);
                    if (!v.IsEmpty()) Line("= " + bag::PrintValue(v));
                },
                c.control);
            break;
        case Command::Kind::Focus: {
            HeadlessSite& site = SiteNamed(c.control);
            if (c.member.empty()) {
                form_.Focus(site);
            } else {
                const auto box = BoxNamed(c.member);
                if (!box) Fail(Excerpt(c.member) + " is not Text1, Text2 or Text3");
                form_.Focus(site, *box);
            }
            break;
        }
        case Command::Kind::FocusNone: form_.FocusNone(); break;
        case Command::Kind::Type: form_.Type(c.text); break;
        case Command::Kind::Key: {
            int16_t shift = 0;
            for (const int16_t s : c.shifts) shift = static_cast<int16_t>(shift | s);
            if (!script::PressKey(form_, c.text, shift)) Fail("unknown key " + Excerpt(c.text));
            break;
        }
        case Command::Kind::Select: {
            HeadlessSite& site = SiteNamed(c.control);
            const auto box = BoxNamed(c.member);
            if (!box) Fail(Excerpt(c.member) + " is not Text1, Text2 or Text3");
            form_.Select(site, *box, static_cast<int32_t>(*c.values[0].get_if<double>()),
                         static_cast<int32_t>(*c.values[1].get_if<double>()));
            break;
        }
        case Command::Kind::Resize:
            SiteNamed(c.control).UserControl().Size(static_cast<float>(*c.values[0].get_if<double>()),
                                                    static_cast<float>(*c.values[1].get_if<double>()));
            break;
        case Command::Kind::Show: Show(c.control, script::ViewOf(form_, SiteNamed(c.control))); break;
        case Command::Kind::On:
            SiteNamed(c.control);
            Register(c);
            break;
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
    void OnFormClosed(const platform::Form& form) override { Line("Form " + std::string(form.Name()) + " closed"); }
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

    template <class F>
    void Guarded(F&& f, const std::string& control) {
        SiteNamed(control);  // an unknown control ends the run, not the member call
        try {
            f();
        } catch (const Error& e) {
            ErrorLine(e.Number(), e.Description());
        }
    }

    HeadlessSite& SiteNamed(const std::string& name) {
        auto it = placed_.find(name);
        if (it == placed_.end()) Fail("no control named " + Excerpt(name) + " on the form");
        return *it->second.site;
    }
    Tarvik& ControlNamed(const std::string& name) {
        SiteNamed(name);
        return *placed_.at(name).control;
    }

    HeadlessSite& Place(const std::string& name) {
        // The form compares names without regard to case, as the container does.
        if (placed_.count(name) != 0 || form_.Find(name) != nullptr)
            Fail("a control named " + Excerpt(name) + " is already on the form");
        HeadlessSite& site = form_.AddSite(name);
        auto control = std::make_unique<Tarvik>(site);
        site.Advise([this, name](platform::EventId id, std::span<int16_t> args) {
            Raised(name, static_cast<int32_t>(id), args);
        });
        placed_.emplace(name, Placed{&site, std::move(control)});
        return site;
    }

    void LoadControl(const Command& c) {
        bag::MemoryBag bag = ReadBag(c.text);
        Place(c.control).Load(bag);
    }

    void SaveControl(const Command& c) {
        HeadlessSite& site = SiteNamed(c.control);
        bag::MemoryBag bag;
        const int before = unhandled_;
        site.Save(bag);
        if (unhandled_ != before) {
            // A save that failed half-way would lose the settings not yet written.
            Line("Not saved: the control could not store its settings");
            return;
        }
        if (c.text.empty()) PrintBag(bag);
        else WriteBag(c.text, bag);
    }

    headless::HeadlessForm form_;
    std::map<std::string, Placed> placed_;
    int unhandled_ = 0;
};

}  // namespace

int RunScript(std::istream& in, const std::string& name, const std::filesystem::path& base, std::ostream& out,
              std::ostream& err) {
    const conv::Settings saved = conv::CurrentSettings();
    int status = 0;
    {
        Host host(out, base);
        status = host.Run(in, name, err);
    }
    conv::CurrentSettings() = saved;
    return status;
}

}  // namespace tarvik::host
