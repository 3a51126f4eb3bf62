#include <tarvik/server/qt/date_entry.hpp>

#include <exception>
#include <utility>

#include <QResizeEvent>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/qt/qt_fonts.hpp>
#include <tarvik/platform/qt/qt_site.hpp>
#include <tarvik/server/dispatch.hpp>

#include "widget_extender.hpp"

namespace tarvik::qt {

// What the framework asks of the widget's side, answered for the widget.
class DateEntry::Host final : public QtHost {
public:
    explicit Host(DateEntry& widget)
        : widget_(widget),
          extender_(std::make_shared<WidgetExtender>([this] { return AmbientDisplayName(); },
                                                     [this] { emit widget_.DataChanged(); })) {}

    bool AmbientUserMode() override { return widget_.userMode_; }
    std::string AmbientDisplayName() override {
        const QString name = widget_.objectName();
        return name.isEmpty() ? std::string("DateEntry") : name.toStdString();
    }
    FontRef AmbientFont() override { return MakeFont(DescriptionOf(widget_.font())); }
    void PropertyChanged(std::string_view propertyName) override {
        emit widget_.PropertyChanged(QString::fromUtf8(propertyName.data(), qsizetype(propertyName.size())));
    }
    void RaiseEvent(platform::EventId id, std::span<int16_t> args) override {
        switch (id) {
        case platform::EventId::Change: emit widget_.Change(); break;
        case platform::EventId::KeyDown: emit widget_.KeyDown(args[0], args[1]); break;
        case platform::EventId::KeyPress: emit widget_.KeyPress(args[0]); break;
        case platform::EventId::KeyUp: emit widget_.KeyUp(args[0], args[1]); break;
        }
    }
    ObjectRef Extender() override { return extender_; }
    void SizeRequested(QSize pixels) override {
        if (widget_.size() != pixels) widget_.resize(pixels);
        widget_.updateGeometry();
    }
    void Unhandled(std::string_view handler, const Error& error) override {
        widget_.Report(handler, error.Number(), error.Description());
    }

private:
    DateEntry& widget_;
    ObjectRef extender_;
};

struct DateEntry::Hosted {
    Hosted(QtHost& host, QWidget* parent) : site(host, parent), control(site) {}
    QtSite site;
    Tarvik control;
};

DateEntry::DateEntry(QWidget* parent, bool userMode)
    : QWidget(parent), host_(std::make_unique<Host>(*this)), userMode_(userMode) {
    setFocusPolicy(Qt::StrongFocus);
    // The control decides its size (its design, AutoSize, its font): a layout keeps it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    InitNew();
}

DateEntry::~DateEntry() = default;

template <class Lifetime>
bool DateEntry::Renew(std::string_view call, Lifetime&& lifetime) {
    const unsigned before = failures_;
    try {
        // The fresh control is built before the one it replaces goes: when building it
        // fails, the widget still holds the control it had.
        if (!hosted_ || !hosted_->site.RunningHandlers()) hosted_ = std::make_unique<Hosted>(*host_, this);
        lifetime(hosted_->site);
        QWidget* surface = hosted_->site.SurfaceWidget();
        surface->show();
        setFocusProxy(surface);
        resize(hosted_->site.PixelSize());
        hosted_->site.SetBounds(rect());
        updateGeometry();
    } catch (const Error& error) {
        Report(call, error.Number(), error.Description());
    }
    return failures_ == before;
}

bool DateEntry::InitNew() {
    return Renew("InitNew", [](QtSite& site) { site.InitNew(); });
}

bool DateEntry::Load(bag::MemoryBag& bag) {
    return Renew("Load", [&bag](QtSite& site) { site.Load(bag); });
}

bool DateEntry::Save(bag::MemoryBag& bag) {
    const unsigned before = failures_;
    try {
        hosted_->site.Save(bag);
    } catch (const Error& error) {
        Report("Save", error.Number(), error.Description());
    }
    return failures_ == before;
}

Tarvik& DateEntry::Control() noexcept { return hosted_->control; }
bool DateEntry::RunningHandlers() const noexcept { return hosted_->site.RunningHandlers(); }
void DateEntry::TakeFocus() { hosted_->site.TakeFocus(); }
QWidget* DateEntry::Surface() const noexcept { return hosted_->site.SurfaceWidget(); }

QSize DateEntry::sizeHint() const { return hosted_->site.PixelSize(); }
QSize DateEntry::minimumSizeHint() const { return hosted_->site.PixelSize(); }

void DateEntry::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (hosted_) hosted_->site.SetBounds(QRect(QPoint(0, 0), event->size()));
}

// ---- Members by name

void DateEntry::Report(std::string_view where, int number, std::string_view description) {
    ++failures_;
    emit Failed(QString::fromUtf8(where.data(), qsizetype(where.size())), number,
                QString::fromUtf8(description.data(), qsizetype(description.size())));
}

Variant DateEntry::Get(std::string_view member) {
    try {
        return server::GetProperty(hosted_->control, member);
    } catch (const Error& error) {
        Report(member, error.Number(), error.Description());
    }
    return Variant();
}

bool DateEntry::Put(std::string_view member, Variant value) {
    try {
        const int32_t dispid = server::IdOfName(member);
        // Font is written as an object reference, as a host assigns it with Set.
        const server::InvokeKind kind =
            dispid == -512 ? server::InvokeKind::PropertyPutRef : server::InvokeKind::PropertyPut;
        server::Invoke(hosted_->control, dispid, kind, std::span<Variant>(&value, 1));
        return true;
    } catch (const Error& error) {
        Report(member, error.Number(), error.Description());
    }
    return false;
}

bool DateEntry::Call(std::string_view member, std::span<Variant> args, Variant* result) {
    try {
        Variant returned = server::CallMethod(hosted_->control, member, args);
        if (result) *result = std::move(returned);
        return true;
    } catch (const Error& error) {
        Report(member, error.Number(), error.Description());
    }
    return false;
}

// The readers convert as the published types do; a value that will not convert is the
// read's error, reported like any other.
int DateEntry::Int(std::string_view member) {
    const Variant value = Get(member);
    if (value.IsEmpty()) return 0;
    try {
        return conv::ToI4(value);
    } catch (const Error& error) {
        Report(member, error.Number(), error.Description());
    }
    return 0;
}

bool DateEntry::Truth(std::string_view member) { return Int(member) != 0; }

QString DateEntry::Textual(std::string_view member) {
    const Variant value = Get(member);
    if (value.IsEmpty()) return QString();
    try {
        return QString::fromStdString(conv::ToText(value));
    } catch (const Error& error) {
        Report(member, error.Number(), error.Description());
    }
    return QString();
}

QFont DateEntry::Font() {
    const Variant value = Get("Font");
    const ObjectRef* object = value.object();
    const auto* font = object ? dynamic_cast<const tarvik::Font*>(object->get()) : nullptr;
    return font ? QFontOf(font->Description()) : QFont();
}

void DateEntry::SetFont(const QFont& font) { Put("Font", Variant(ObjectRef(MakeFont(DescriptionOf(font))))); }

QDate DateEntry::DText() {
    const Variant value = Get("DText");
    const Date* date = value.get_if<Date>();
    // Serial 0 is 30 December 1899.
    return date ? QDate(1899, 12, 30).addDays(date->serial) : QDate();
}

}  // namespace tarvik::qt
