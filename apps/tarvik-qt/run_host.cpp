// `tarvik-qt run`: the scripted host on the Qt framework. Each control's site
// sits on a real top-level form; the host reaches the control through its
// dispatch as a program does, and through Qt's key and focus events as a user
// does, and prints what comes back the way the headless host does.
#include "run_host.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/qt/qt_site.hpp>
#include <tarvik/script/script_parser.hpp>
#include <tarvik/script/script_session.hpp>
#include <tarvik/server/dispatch.hpp>
#include "dialog_watch.hpp"
#include "form_extender.hpp"
#include "keystrokes.hpp"
#include "widget_view.hpp"

namespace tarvik::qthost {
namespace {

using host::Command;
using host::Excerpt;
using host::Quoted;

// The off-screen platform's one screen: 1024 by 768 pixels at 96 to the inch, as the
// headless host's screen is.
constexpr const char* kOffscreenScreen =
    R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,
"logicalBaseDpi": 96, "dpr": 1}]})";

// The room between the controls on the form, in pixels.
constexpr int kGap = 8;

class Container;

// The form and its neutral box keep Qt's focus where the script puts it: Tab is a key
// like any other, as on the other hosts, and moves no focus of their own.
class FormWindow final : public QWidget {
protected:
    bool focusNextPrevChild(bool) override { return false; }
};
class NeutralBox final : public QLineEdit {
public:
    explicit NeutralBox(QWidget* parent) : QLineEdit(parent) {}

protected:
    bool focusNextPrevChild(bool) override { return false; }
};

// What the off-screen platform says of the windows it cannot size is none of the script's.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")) || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::cerr << qFormatLogMessage(type, context, message).toStdString() << '\n';
}

// One control on the form: its site's host, its site and the control.
class PlacedControl final : public qt::QtHost {
public:
    PlacedControl(Container& container, std::string name, QWidget* form);
    bool AmbientUserMode() override;
    std::string AmbientDisplayName() override { return name_; }
    FontRef AmbientFont() override { return MakeFont(); }
    void PropertyChanged(std::string_view propertyName) override;
    void RaiseEvent(platform::EventId id, std::span<int16_t> args) override;
    ObjectRef Extender() override { return extender_; }
    void Unhandled(std::string_view handler, const Error& error) override;
    // The form has no focus keys of its own, as the other hosts have none: Tab is a key.
    bool TabMovesFocus() override { return false; }

    qt::QtSite& Site() { return site_; }
    Tarvik& Control() { return *control_; }
    QWidget* Surface() const { return site_.SurfaceWidget(); }

private:
    Container& container_;
    std::string name_;
    std::shared_ptr<FormExtender> extender_;
    qt::QtSite site_;
    std::unique_ptr<Tarvik> control_;
};

class Container final : public host::ScriptSession {
public:
    Container(std::ostream& out, std::filesystem::path base)
        : ScriptSession(out, std::move(base)),
          watch_({[this](const std::string& text) { Report("MsgBox " + Quoted(text)); },
                  [this](const std::string& name, const QRect& r) {
                      Report("Form " + name + " shown " + host::Num(r.left() * TwipsPerPixelX()) + " " +
                             host::Num(r.top() * TwipsPerPixelY()) + " " + host::Num(r.width() * TwipsPerPixelX()) +
                             " " + host::Num(r.height() * TwipsPerPixelY()));
                  },
                  [this](const std::string& name) { Report("Form " + name + " closed"); }}) {
        form_.setObjectName(QStringLiteral("Form1"));
        form_.resize(640, 480);
        // The neutral box has the focus first, so no control gets it when the form is shown.
        neutral_ = new NeutralBox(&form_);
        neutral_->setObjectName(QStringLiteral("Neutral"));
        neutral_->setGeometry(kGap, 480 - 2 * kGap - 20, 100, 20);
        form_.show();
        KeepActive(&form_);
        QApplication::setActiveWindow(&form_);
        (void)QTest::qWaitForWindowActive(&form_, 1000);
        neutral_->setFocus(Qt::OtherFocusReason);
        PumpUntilIdle();
    }

    ~Container() override {
        // What closing the controls causes is no command's: nothing more is printed.
        closing_ = true;
        KeepActive(nullptr);
        placed_.clear();
        PumpUntilIdle();
    }

    void Report(const std::string& line) {
        if (!closing_) Line(line);
    }
    bool RunMode() const { return runMode_; }
    void RaisedBy(const std::string& name, platform::EventId id, std::span<int16_t> args) {
        if (!closing_) Raised(name, static_cast<int32_t>(id), args);
    }
    void CountUnhandled() { ++unhandled_; }

    void Execute(const Command& c, const std::string&) override {
        switch (c.kind) {
        case Command::Kind::Today: conv::CurrentSettings().fixedToday = *c.values[0].get_if<Date>(); break;
        case Command::Kind::Locale: conv::CurrentSettings().order = host::LocaleOrder(c); break;
        case Command::Kind::Mode: runMode_ = c.text == "run"; break;
        case Command::Kind::New: Place(c.control).Site().InitNew(); break;
        case Command::Kind::Load: {
            bag::MemoryBag bag = ReadBag(c.text);
            Place(c.control).Site().Load(bag);
            break;
        }
        case Command::Kind::Save: SaveControl(c); break;
        case Command::Kind::Set:
            Guarded(c.control, [&](Tarvik& control) {
                Variant value = c.values[0];
                server::PutProperty(control, c.member, value);
            });
            break;
        case Command::Kind::Get:
            Guarded(c.control,
                    [&](Tarvik& control) { Line("= " + bag::PrintValue(server::GetProperty(control, c.member))); });
            break;
        case Command::Kind::Call:
            Guarded(c.control, [&](Tarvik& control) {
                std::vector<Variant> args = c.values;
                const Variant v = server::CallMethod(control, c.member, args);
                if (!v.IsEmpty()) Line("= " + bag::PrintValue(v));
            });
            break;
        case Command::Kind::Focus: {
            PlacedControl& p = Named(c.control);
            // A click into a box keeps its caret; the control itself is tabbed onto.
            if (c.member.empty()) p.Surface()->setFocus(Qt::TabFocusReason);
            else Box(p, c.member)->setFocus(Qt::MouseFocusReason);
            PumpUntilIdle();
            break;
        }
        case Command::Kind::FocusNone:
            neutral_->setFocus(Qt::MouseFocusReason);
            PumpUntilIdle();
            break;
        case Command::Kind::Type: TypeText(c.text); break;
        case Command::Kind::Key: {
            int16_t shift = 0;
            for (const int16_t s : c.shifts) shift = static_cast<int16_t>(shift | s);
            if (!PressKey(c.text, shift)) Fail("unknown key " + Excerpt(c.text));
            break;
        }
        case Command::Kind::Select: {
            QLineEdit* box = Box(Named(c.control), c.member);
            // As a user's selection, inside the text.
            const auto size = static_cast<double>(box->text().size());
            const auto start = static_cast<int>(std::clamp(*c.values[0].get_if<double>(), 0.0, size));
            const auto end = static_cast<int>(std::clamp(start + *c.values[1].get_if<double>(), 0.0, size));
            if (end > start) box->setSelection(start, end - start);
            else box->setCursorPosition(start);
            PumpUntilIdle();
            break;
        }
        case Command::Kind::Resize:
            Resize(Named(c.control), *c.values[0].get_if<double>(), *c.values[1].get_if<double>());
            break;
        case Command::Kind::Show: Show(c.control, ViewOf(Named(c.control).Surface())); break;
        case Command::Kind::On:
            Named(c.control);
            Register(c);
            break;
        case Command::Kind::Let: Let(c); break;
        }
    }

private:
    PlacedControl& Named(const std::string& name) {
        auto it = placed_.find(name);
        if (it == placed_.end()) Fail("no control named " + Excerpt(name) + " on the form");
        return *it->second;
    }

    QLineEdit* Box(PlacedControl& p, const std::string& member) {
        if (!host::BoxNamed(member)) Fail(Excerpt(member) + " is not Text1, Text2 or Text3");
        auto* box = p.Surface()->findChild<QLineEdit*>(QString::fromStdString(member));
        if (box == nullptr) Fail("the control shows no box " + Excerpt(member));
        return box;
    }

    template <class F>
    void Guarded(const std::string& control, F&& f) {
        PlacedControl& p = Named(control);  // an unknown control ends the run, not the member call
        try {
            f(p.Control());
        } catch (const Error& e) {
            ErrorLine(e.Number(), e.Description());
        }
        PumpUntilIdle();
    }

    PlacedControl& Place(const std::string& name) {
        for (const auto& [placedName, p] : placed_) {
            // The form compares names without regard to case.
            if (conv::NamesEqual(placedName, name))
                Fail("a control named " + Excerpt(name) + " is already on the form");
        }
        auto p = std::make_unique<PlacedControl>(*this, name, &form_);
        PlacedControl& placed = *p;
        placed_.emplace(name, std::move(p));
        const QSize size = placed.Site().PixelSize();
        placed.Site().SetBounds(QRect(QPoint(kGap, nextTop_), size));
        nextTop_ += size.height() + kGap;
        placed.Surface()->show();
        return placed;
    }

    void SaveControl(const Command& c) {
        PlacedControl& p = Named(c.control);
        bag::MemoryBag bag;
        const int before = unhandled_;
        p.Site().Save(bag);
        PumpUntilIdle();
        if (unhandled_ != before) {
            // A save that failed half-way would lose the settings not yet written.
            Line("Not saved: the control could not store its settings");
            return;
        }
        if (c.text.empty()) PrintBag(bag);
        else WriteBag(c.text, bag);
    }

    // Twips to whole pixels; a size beyond any screen is held to one a rectangle can carry.
    static int Pixels(double twips, float perPixel) {
        return static_cast<int>(std::lround(std::clamp(twips / perPixel, 0.0, 1e6)));
    }

    void Resize(PlacedControl& p, double width, double height) {
        const QRect now = p.Surface()->geometry();
        p.Site().SetBounds(
            QRect(now.topLeft(), QSize(Pixels(width, TwipsPerPixelX()), Pixels(height, TwipsPerPixelY()))));
        PumpUntilIdle();
    }

    FormWindow form_;
    QLineEdit* neutral_ = nullptr;
    DialogWatch watch_;
    std::map<std::string, std::unique_ptr<PlacedControl>> placed_;
    int nextTop_ = kGap;
    int unhandled_ = 0;
    bool runMode_ = true;
    bool closing_ = false;
};

PlacedControl::PlacedControl(Container& container, std::string name, QWidget* form)
    : container_(container),
      name_(std::move(name)),
      extender_(std::make_shared<FormExtender>(name_, [this] { container_.Report("DataChanged " + name_); })),
      site_(*this, form),
      control_(std::make_unique<Tarvik>(site_)) {}

bool PlacedControl::AmbientUserMode() { return container_.RunMode(); }

void PlacedControl::PropertyChanged(std::string_view propertyName) {
    container_.Report("PropertyChanged " + name_ + "." + std::string(propertyName));
}

void PlacedControl::RaiseEvent(platform::EventId id, std::span<int16_t> args) { container_.RaisedBy(name_, id, args); }

void PlacedControl::Unhandled(std::string_view handler, const Error& e) {
    container_.Report("Unhandled " + name_ + "." + std::string(handler) + " " + std::to_string(e.Number()) + ": " +
                      e.Description());
    container_.CountUnhandled();
}

}  // namespace

int RunFile(int argc, char** argv, const std::string& file) {
    // Without a display named, the form is drawn off screen, on a screen of the headless host's size.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::filesystem::path screen =
        std::filesystem::temp_directory_path() / ("tarvik-qt-screen-" + std::to_string(getpid()) + ".json");
    if (platform == nullptr || std::string_view(platform) == "offscreen") {
        std::ofstream(screen) << kOffscreenScreen;
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
    }
    qInstallMessageHandler(QuietPlatform);
    QApplication app(argc, argv);
    std::error_code ignored;
    std::filesystem::remove(screen, ignored);
    std::istringstream in;
    try {
        in.str(bag::ReadFileText(file));
    } catch (const bag::FileError& e) {
        std::cerr << host::ShownName(file) << ": cannot read the script: " << e.what() << '\n';
        return 1;
    }
    const std::filesystem::path base = std::filesystem::path(file).parent_path();
    const conv::Settings saved = conv::CurrentSettings();
    int status = 0;
    {
        Container container(std::cout, base.empty() ? std::filesystem::path(".") : base);
        status = container.Run(in, file, std::cerr);
    }
    conv::CurrentSettings() = saved;
    return status;
}

}  // namespace tarvik::qthost
