// The design-time settings in the host's property bag: the first settings of a
// newly placed control, reading them back in a fixed order, storing them.
#include <exception>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik {

namespace {

// Stored Booleans are the framework's truth values, whatever non-zero a caller gave.
Variant AsBoolean(int16_t value) { return Variant(value != 0); }

}  // namespace

void Tarvik::UserControl_InitProperties() {
    SetFormato(tvEspañol);
    state_.Alignment = vbLeftJustify;
    state_.ForeColor = kWindowText;  // the constituents keep their design colour until a ForeColor write
    SetSeparador("/");
    state_.DigitosDiaMes = Uno;
    state_.DigitosAño = tvFyyyy;
    SetText(Variant(conv::Today()));
    state_.AutoSize = kFalse;
    state_.Enabled = kTrue;
    state_.BorderStyle = Sencillo;
    SetLocked(kFalse);
    SetBackColor(kWhite);
    state_.SelFocus = kTrue;
    state_.AlignmentV = tvTop;
    // Last: it applies the border and lays out with every value above.
    SetAppearance(tv3d);
}

void Tarvik::UserControl_ReadProperties(platform::PropertyBag& PropBag) {
    try {
        ReadEveryKey(PropBag);
    } catch (...) {
        // Should a default itself fail, the slots may still be empty, and then
        // every Text read, and the handlers that make one, would fail with 91.
        // Laid out only then: a read stopped later keeps the layout its setters made.
        if (FillEmptySlots()) LayoutAll();
        throw;
    }
}

void Tarvik::ReadEveryKey(platform::PropertyBag& PropBag) {
    // Each key is applied before the next is read: the digit counts pad every
    // later part, and the parts default to what the "Text" step left in their boxes.
    // A key that cannot be taken ends the reading of the bag, not the load: it and
    // every later key get their read defaults, as from a bag that lacks them, so no
    // setting is left at zero (a black, disabled control showing the design date).
    // The first error still leaves the handler, for the container to hear of.
    std::exception_ptr stopped;
    auto read = [&PropBag, &stopped](std::string_view key, const Variant& defaultValue) {
        return stopped ? defaultValue : PropBag.ReadProperty(key, defaultValue);
    };
    auto step = [&stopped](auto&& apply) {
        if (!stopped) {
            try {
                apply();
                return;
            } catch (const Error&) {
                stopped = std::current_exception();
            }
        }
        apply();
    };
    step([&] { state_.DigitosDiaMes = conv::ToI4(read("DigitosDiaMes", Variant(int16_t{1}))); });
    step([&] { state_.DigitosAño = conv::ToI4(read("DigitosAño", Variant(int16_t{4}))); });
    step([&] { SetSeparador(conv::ToText(read("Separador", Variant("/")))); });
    step([&] { SetFormato(conv::ToI4(read("Formato", Variant(int16_t{0})))); });
    step([&] { SetText(read("Text", Variant(conv::Today()))); });
    step([&] { SetDia(conv::ToI2(read("Dia", Variant(Text1.Text())))); });
    step([&] { SetMes(conv::ToI2(read("Mes", Variant(Text2.Text())))); });
    step([&] { SetAño(conv::ToI2(read("Año", Variant(Text3.Text())))); });
    step([&] { SetBorderStyle(conv::ToI4(read("BorderStyle", Variant(int16_t{1})))); });
    step([&] { SetAlignment(conv::ToI4(read("Alignment", Variant(int32_t{0})))); });
    step([&] { SetFont(conv::ToFont(read("Font", Variant(ObjectRef(site_.AmbientFont()))))); });
    step([&] { SetForeColor(conv::ToI4(read("ForeColor", Variant(kWindowText)))); });
    step([&] { SetEnabled(conv::ToBoolean(read("Enabled", Variant(true)))); });
    step([&] { SetLocked(conv::ToBoolean(read("Locked", Variant(int16_t{0})))); });
    step([&] { SetBackColor(conv::ToI4(read("BackColor", Variant(kWhite)))); });
    step([&] { state_.SelFocus = conv::ToBoolean(read("SelFocus", Variant(true))); });
    step([&] { SetAlignmentV(conv::ToI4(read("AlignmentV", Variant(int16_t{0})))); });
    step([&] { state_.AutoSize = conv::ToBoolean(read("AutoSize", Variant(int16_t{0}))); });
    step([&] { SetAppearance(conv::ToI4(read("Appearance", Variant(int16_t{1})))); });
    if (stopped) std::rethrow_exception(stopped);
}

void Tarvik::RefuseAYearBeforeTheRange() {
    // A year box holding a number that is no year (three or four digits before
    // year 100, "0000" or "007" typed over the year; a pasted "+12") shows no
    // date, but its number would be stored and read back as a two-digit year with
    // its century (2000, 2007, 2012): the save would give back another date.
    // Refused, as leaving the year box refuses it. A text that is no number fails
    // at the year's own read below.
    const std::string& year = Text3.Text();
    if (!conv::TryStrictDouble(year)) return;
    if (!conv::IsDate(Variant("1/1/ " + year))) Raise(kInvalidPropertyValue);
}

void Tarvik::UserControl_WriteProperties(platform::PropertyBag& PropBag) {
    RefuseAYearBeforeTheRange();
    auto write = [&PropBag](std::string_view key, const Variant& value, const Variant& defaultValue) {
        PropBag.WriteProperty(key, value, defaultValue);
    };
    write("Alignment", Variant(Alignment()), Variant(int32_t{0}));
    write("Appearance", Variant(Appearance()), Variant(int32_t{1}));
    write("Font", Variant(ObjectRef(Font())), Variant(ObjectRef(site_.AmbientFont())));
    write("ForeColor", Variant(state_.ForeColor), Variant(kWindowText));
    write("Separador", Variant(state_.Separador), Variant("/"));
    {
        const Variant today(conv::FormatDate(conv::Today(), "d"));
        write("Dia", Variant(Dia()), today);
    }
    {
        const Variant today(conv::FormatDate(conv::Today(), "m"));
        write("Mes", Variant(Mes()), today);
    }
    {
        const Variant today(conv::FormatDate(conv::Today(), "yyyy"));
        write("Año", Variant(Año()), today);
    }
    {
        const Variant today(conv::Today());
        write("Text", Variant(Text()), today);
    }
    write("DigitosDiaMes", Variant(state_.DigitosDiaMes), Variant(int16_t{1}));
    write("DigitosAño", Variant(state_.DigitosAño), Variant(int16_t{4}));
    write("BorderStyle", Variant(state_.BorderStyle), Variant(int16_t{1}));
    write("AutoSize", AsBoolean(state_.AutoSize), Variant(int16_t{0}));
    write("Enabled", AsBoolean(state_.Enabled), Variant(true));
    write("Locked", AsBoolean(state_.Locked), Variant(int16_t{0}));
    write("BackColor", Variant(state_.BackColor), Variant(kWhite));
    write("SelFocus", AsBoolean(state_.SelFocus), Variant(true));
    write("AlignmentV", Variant(state_.AlignmentV), Variant(int16_t{0}));
    write("Formato", Variant(state_.Formato), Variant(int16_t{0}));
}

}  // namespace tarvik
