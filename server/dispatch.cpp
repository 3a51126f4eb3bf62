#include <tarvik/server/dispatch.hpp>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::server {

namespace {

// The value of an argument as the member's declared type takes it.
int16_t AsI2(const Variant& v) { return conv::ToI2(v); }
int32_t AsI4(const Variant& v) { return conv::ToI4(v); }
int16_t AsBoolean(const Variant& v) { return conv::ToBoolean(v); }

Variant ReadProperty(Tarvik& c, int32_t dispid) {
    switch (dispid) {
    case 0x6803001C: return Variant(c.Alignment());
    case 0x6803001B: return Variant(c.AlignmentV());
    case 0x68030018: return Variant(c.Año());
    case 0x68030017: return Variant(c.Appearance());
    case 0x68030016: return Variant(c.DigitosAño());
    case 0x68030015: return Variant(c.DigitosDiaMes());
    case 0: return Variant(c.Text());
    case 0x68030014: return Variant(c.Crystal());
    case 0x68030013: return Variant(c.Dia());
    case -512: return Variant(ObjectRef(c.Font()));
    case 0x68030012: return Variant(c.ForeColor());
    case 0x6803000C: return Variant(c.Mes());
    case 0x6803000B: return Variant(c.Separador());
    case 0x6803000A: return Variant(c.BorderStyle());
    case 0x68030009: return Variant(Boolean{c.AutoSize()});
    case 0x68030008: return Variant(Boolean{c.Enabled()});
    case 0x68030007: return Variant(Boolean{c.Locked()});
    case 0x68030006: return Variant(c.BackColor());
    case 0x68030004: return Variant(Boolean{c.SelFocus()});
    case 0x68030003: return Variant(c.SelStart());
    case 0x68030002: return Variant(c.SQL());
    case 0x68030001: return Variant(c.DText());
    case 0x68030000: return Variant(c.Formato());
    default: Raise(kObjectDoesNotSupport);
    }
}

void WriteProperty(Tarvik& c, int32_t dispid, const Variant& v) {
    switch (dispid) {
    case 0x6803001C: return c.SetAlignment(AsI4(v));
    case 0x6803001B: return c.SetAlignmentV(AsI4(v));
    case 0x68030018: return c.SetAño(AsI2(v));
    case 0x68030017: return c.SetAppearance(AsI4(v));
    case 0x68030016: return c.SetDigitosAño(AsI4(v));
    case 0x68030015: return c.SetDigitosDiaMes(AsI4(v));
    case 0: return c.SetText(v);
    case 0x68030013: return c.SetDia(AsI2(v));
    case -512: return c.SetFont(conv::ToFont(v));
    case 0x68030012: return c.SetForeColor(AsI4(v));
    case 0x6803000C: return c.SetMes(AsI2(v));
    case 0x6803000B: return c.SetSeparador(conv::ToText(v));
    case 0x6803000A: return c.SetBorderStyle(AsI4(v));
    case 0x68030009: return c.SetAutoSize(AsBoolean(v));
    case 0x68030008: return c.SetEnabled(AsBoolean(v));
    case 0x68030007: return c.SetLocked(AsBoolean(v));
    case 0x68030006: return c.SetBackColor(AsI4(v));
    case 0x68030004: return c.SetSelFocus(AsBoolean(v));
    case 0x68030000: return c.SetFormato(AsI4(v));
    default: Raise(kObjectDoesNotSupport);
    }
}

Variant CallMethod(Tarvik& c, const Member& m, std::span<Variant> args) {
    const size_t required = [&] {
        size_t n = 0;
        for (const Parameter& p : m.arguments) n += !p.optional;
        return n;
    }();
    if (args.size() < required || args.size() > m.arguments.size()) Raise(kWrongArgumentCount);
    switch (m.dispid) {
    case 0x6003003C: {  // PopupMenu: optional arguments left out stay missing
        const auto arg = [&](size_t i) { return i < args.size() ? args[i] : Variant::Missing(); };
        c.PopupMenu(arg(0), arg(1), arg(2), arg(3), arg(4));
        return Variant();
    }
    case 0x6003003E: c.Reset(); return Variant();
    case -552: c.Acerca_De(); return Variant();
    default: Raise(kObjectDoesNotSupport);
    }
}

}  // namespace

int32_t IdOfName(std::string_view name) {
    const Member* m = MemberNamed(name);
    if (m == nullptr) Raise(kObjectDoesNotSupport);
    return m->dispid;
}

Variant Invoke(Tarvik& control, int32_t dispid, InvokeKind kind, std::span<Variant> args) {
    const Member* m = MemberWithId(dispid);
    if (m == nullptr) Raise(kObjectDoesNotSupport);
    if (m->kind == MemberKind::Method) {
        if (kind != InvokeKind::Method && kind != InvokeKind::PropertyGet) Raise(kObjectDoesNotSupport);
        return CallMethod(control, *m, args);
    }
    switch (kind) {
    case InvokeKind::Method:
    case InvokeKind::PropertyGet:
        if (!args.empty()) Raise(kWrongArgumentCount);
        return ReadProperty(control, dispid);
    case InvokeKind::PropertyPut:
    case InvokeKind::PropertyPutRef: {
        // Font takes an object either way, as hosts assign it with or without Set.
        if (m->write == Write::None) Raise(kObjectDoesNotSupport);
        if (args.size() != 1) Raise(kWrongArgumentCount);
        // A variant property takes a missing value as a value; the others have none to take.
        if (args[0].IsMissing() && m->type != ValueType::Variant) Raise(kWrongArgumentCount);
        // The caller's variable is passed by reference and stays as it was.
        const Variant value = args[0];
        WriteProperty(control, dispid, value);
        return Variant();
    }
    }
    Raise(kObjectDoesNotSupport);
}

}  // namespace tarvik::server
