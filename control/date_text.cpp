// The whole date: the composed text (the control's default, bindable member),
// its derived forms, the caret position within it, and Reset.
#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik {

namespace {

// Lends a text's storage to a Variant for one call and takes it back after.
class LentText {
public:
    explicit LentText(std::string& owner) noexcept : owner_(owner), value_(std::move(owner)) {}
    ~LentText() { owner_ = std::move(Text()); }
    LentText(const LentText&) = delete;
    LentText& operator=(const LentText&) = delete;

    std::string& Text() noexcept { return *value_.get_if<std::string>(); }
    const Variant& Value() const noexcept { return value_; }

private:
    std::string& owner_;
    Variant value_;
};

}  // namespace

ObjectRef Tarvik::ExtenderObject() {
    // Every run-mode Text read asks for the name: written into the storage of the
    // last look-up, a long one costs no allocation. A look-up nested inside this
    // one (a host that reads Text while it is asked) finds no storage to reuse.
    LentText name(extenderName_);
    site_.AmbientDisplayNameInto(name.Text());
    Variant extender = UserControl_.Parent().Call("Controls", std::span<const Variant>(&name.Value(), 1));
    ObjectRef* object = extender.get_if<ObjectRef>();
    if (object == nullptr || *object == nullptr) Raise(kTypeMismatch);
    return std::move(*object);
}

void Tarvik::NotifyDataChanged() {
    // The binding notice rests on the container. A container without an
    // extender or a binding, or one whose lookup fails, must not stop a read:
    // the host still gets the text, it only misses the notice.
    try {
        const ObjectRef extender = ExtenderObject();
        const Variant first(int16_t{0});
        const Variant binding = extender->Call("DataBindings", std::span<const Variant>(&first, 1));
        const ObjectRef* object = binding.object();
        if (object == nullptr || *object == nullptr) return;
        (*object)->Let("DataChanged", Variant(true));
    } catch (const Error&) {}
}

std::string Tarvik::Text() {
    std::string composed = BoxAt(FirstField).Text();
    composed += '/';
    composed += BoxAt(SecondField).Text();
    composed += '/';
    composed += BoxAt(ThirdField).Text();

    if (site_.AmbientUserMode()) {
        NotifyDataChanged();
        if (!LastText || *LastText != composed) {
            // Remembered before Change is raised, so that a host reading Text
            // from its Change handler is not told of the same change again.
            LastText = composed;
            int16_t* const noArguments = nullptr;
            site_.RaiseEvent(platform::EventId::Change, std::span<int16_t>(noArguments, 0));
            return composed;
        }
    }
    LastText = composed;
    return composed;
}

void Tarvik::SetText(const Variant& n_Text) {
    if (!conv::IsDate(n_Text)) return;
    const std::string dayPattern(ZeroPattern().size(), 'd');
    const std::string monthPattern(ZeroPattern().size(), 'm');

    Text3.SetText(conv::Format(n_Text, YearPattern()));

    // Going from 29 February into a common year, the month check would find
    // day 29 beyond the February now shown and refuse, leaving the control in
    // the wrong month. Bring the shown day within its month first, written
    // straight like the year; the day's own write below then sets the new day.
    try {
        const int16_t maximum = DaysInMonth();
        if (Dia() > maximum) Text1.SetText(conv::FormatNumber(maximum, ZeroPattern()));
    } catch (const Error&) {
        // Boxes that are no numbers: the month write reports it below.
    }

    SetMes(conv::ToI2(Variant(conv::Format(n_Text, monthPattern))));
    SetDia(conv::ToI2(Variant(conv::Format(n_Text, dayPattern))));
    LayoutAll();
    site_.PropertyChanged("Text");
}

void Tarvik::Reset() { SetText(Variant(conv::Today())); }

Date Tarvik::DText() { return conv::CDate(Variant(Text())); }

std::string Tarvik::SQL() {
    const int16_t month = Mes();
    const int16_t day = Dia();
    const int16_t year = Año();
    std::string sql = "#";
    sql += conv::NumberText(month);
    sql += '/';
    sql += conv::NumberText(day);
    sql += '/';
    sql += conv::NumberText(year);
    sql += '#';
    return sql;
}

std::string Tarvik::Crystal() {
    const int16_t year = Año();
    const int16_t month = Mes();
    const int16_t day = Dia();
    std::string crystal = " Date(";
    crystal += conv::NumberText(year);
    crystal += ',';
    crystal += conv::NumberText(month);
    crystal += ',';
    crystal += conv::NumberText(day);
    crystal += ") ";
    return crystal;
}

int16_t Tarvik::SelStart() {
    // Offsets as if the text were laid out day, month, year, each of day and
    // month DigitosDiaMes characters wide; with no active box, the start.
    const platform::Constituent* active = UserControl_.ActiveControl();
    const int64_t width = state_.DigitosDiaMes;
    int64_t position = 0;
    if (active == &Text1) {
        position = Text1.SelStart();
    } else if (active == &Text2) {
        position = width + 1 + Text2.SelStart();
    } else if (active == &Text3) {
        position = 2 * (width + 1) + Text3.SelStart();
    }
    if (position < INT32_MIN || position > INT32_MAX) Raise(kOverflow);
    return conv::NarrowI2(static_cast<int32_t>(position));
}

}  // namespace tarvik
