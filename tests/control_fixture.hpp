#pragma once
// One headless form with controls placed on it, and a recorder of everything
// a host observes, one line an observation, in the order it happened.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/script/control_view.hpp>
#include <tarvik/script/key_names.hpp>

namespace tarvik::testing {

using platform::Box;
using Lines = std::vector<std::string>;

// The number of the error that `f` raises, or 0 when it raises none.
template <class F>
int32_t ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.Number();
    }
    return 0;
}

class Recorder : public headless::Observer {
public:
    std::vector<std::string> lines;

    void OnPropertyChanged(std::string_view control, std::string_view property) override {
        lines.push_back("PropertyChanged " + std::string(control) + "." + std::string(property));
    }
    void OnDataChanged(std::string_view control) override { lines.push_back("DataChanged " + std::string(control)); }
    void OnMsgBox(std::string_view, std::string_view text) override { lines.push_back("MsgBox " + std::string(text)); }
    void OnFormShown(const platform::Form& form) override {
        lines.push_back("Form " + std::string(form.Name()) + " shown");
    }
    void OnFormClosed(const platform::Form& form) override {
        lines.push_back("Form " + std::string(form.Name()) + " closed");
    }
    void OnUnhandled(std::string_view control, std::string_view handler, const Error& e) override {
        lines.push_back("Unhandled " + std::string(control) + "." + std::string(handler) + " " +
                        std::to_string(e.Number()));
    }

    // The lines that start with `prefix`.
    std::vector<std::string> Only(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }
};

class ControlTest : public ::testing::Test {
protected:
    ControlTest() : saved_(conv::CurrentSettings()) {
        conv::CurrentSettings() = conv::Settings{};
        conv::CurrentSettings().fixedToday = conv::DateSerial(1998, 4, 15);
    }
    ~ControlTest() override { conv::CurrentSettings() = saved_; }

    // Places a control named `name`, newly placed (InitProperties), and forgets what that recorded.
    Tarvik& Place(const std::string& name = "T1") {
        headless::HeadlessSite& site = form.AddSite(name);
        controls_.push_back(std::make_unique<Tarvik>(site));
        Connect(site, name);
        site.InitNew();
        recorder.Clear();
        return *controls_.back();
    }

    // Places a control and loads it from a bag (ReadProperties).
    Tarvik& Load(platform::PropertyBag& bag, const std::string& name = "T1") {
        headless::HeadlessSite& site = form.AddSite(name);
        controls_.push_back(std::make_unique<Tarvik>(site));
        Connect(site, name);
        site.Load(bag);
        return *controls_.back();
    }

    headless::HeadlessSite& Site(const std::string& name = "T1") { return *form.Find(name); }
    platform::TextBox& BoxOf(Box box, const std::string& name = "T1") { return Site(name).BoxOf(box); }
    std::string BoxText(Box box, const std::string& name = "T1") { return BoxOf(box, name).Text(); }
    std::string Boxes(const std::string& name = "T1") {
        return BoxText(Box::Text1, name) + "|" + BoxText(Box::Text2, name) + "|" + BoxText(Box::Text3, name);
    }
    // The user clicks into a box.
    void Into(Box box, const std::string& name = "T1") { form.Focus(Site(name), box); }
    // The control as a script's `show` prints it.
    script::ControlView View(headless::HeadlessSite& site) { return script::ViewOf(form, site); }
    // What has the focus inside the control: "Text1"…"Text3", "surface" or "none".
    std::string Focus(const std::string& name = "T1") { return View(Site(name)).focus; }

    Lines Notices() const { return recorder.Only("PropertyChanged"); }
    Lines Messages() const { return recorder.Only("MsgBox"); }
    // A place in the record, and the lines since then that start with `prefix`.
    size_t Mark() const { return recorder.lines.size(); }
    Lines Since(size_t mark, std::string_view prefix = "") const {
        Lines out;
        for (size_t i = mark; i < recorder.lines.size(); ++i)
            if (recorder.lines[i].starts_with(prefix)) out.push_back(recorder.lines[i]);
        return out;
    }
    Lines MessagesSince(size_t mark) const { return Since(mark, "MsgBox "); }

    // Lines a host handler adds when it runs on Change (set by a test).
    std::function<void()> onChange;
    std::function<void(int16_t& keyAscii)> onKeyPress;
    std::function<void(int16_t& keyCode, int16_t& shift)> onKeyDown;

    Recorder recorder;
    headless::HeadlessForm form{&recorder};

private:
    void Connect(headless::HeadlessSite& site, const std::string& name) {
        site.Advise([this, name](platform::EventId id, std::span<int16_t> args) {
            switch (id) {
            case platform::EventId::Change:
                recorder.lines.push_back("Event " + name + ".Change");
                if (onChange) onChange();
                break;
            case platform::EventId::KeyDown:
                recorder.lines.push_back("Event " + name + ".KeyDown KeyCode=" + std::to_string(args[0]) +
                                         " Shift=" + std::to_string(args[1]));
                if (onKeyDown) onKeyDown(args[0], args[1]);
                break;
            case platform::EventId::KeyPress:
                recorder.lines.push_back("Event " + name + ".KeyPress KeyAscii=" + std::to_string(args[0]));
                if (onKeyPress) onKeyPress(args[0]);
                break;
            case platform::EventId::KeyUp:
                recorder.lines.push_back("Event " + name + ".KeyUp KeyCode=" + std::to_string(args[0]) +
                                         " Shift=" + std::to_string(args[1]));
                break;
            }
        });
    }

    conv::Settings saved_;
    std::vector<std::unique_ptr<Tarvik>> controls_;
};

// One control placed before each test: 15/4/1998, one digit for day and month, four for the year.
class PlacedControlTest : public ControlTest {
protected:
    Tarvik& t = Place();

    // Puts a date in the boxes through the Text write, and forgets what that recorded.
    void Show(std::string_view date) {
        t.SetText(Variant(date));
        recorder.Clear();
    }
};

inline std::string BoxName(Box box) {
    switch (box) {
    case Box::Text1: return "Text1";
    case Box::Text2: return "Text2";
    case Box::Text3: return "Text3";
    }
    return "?";
}

}  // namespace tarvik::testing
