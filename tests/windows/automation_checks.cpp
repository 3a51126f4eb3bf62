// Every member of _Tarvik called late-bound, as a script host calls it.
#include <windows.h>
#include <oleauto.h>

#include <string>

#include <tarvik/com/wide_text.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/server/type_library.hpp>
#include "check.hpp"
#include "checks.hpp"
#include "dispatcher.hpp"

namespace tarvik::wintest {

namespace {

using com::Widened;

// Late-bound calls go through one Dispatcher, and each answer's HRESULT, variant type and value is
// compared with what a script host should see. CheckAutomation runs the groups in turn on the same
// control, so each starts from the settings and date the one before it left. Most calls take their
// identifier from the server's own description, which must know the name because the lookup's
// result is followed at once. CheckNames therefore comes first, and shows that the control answers
// with those same identifiers. A failed check is counted and the run goes on.
DISPID IdOf(std::string_view name) { return server::MemberNamed(name)->dispid; }

short ShortOf(const Outcome& read) { return V_VT(&read.value) == VT_I2 ? V_I2(&read.value) : short{-999}; }
VARTYPE TypeOf(const Outcome& read) { return V_VT(&read.value); }

void CheckNames(Dispatcher& control) {
    // The loop follows the description, so a member added there is checked here with no change.
    for (const server::Member& member : server::Members()) EXPECT_EQ(control.Id(Widened(member.name)), member.dispid);
    // Names are found as a host language finds them: in any case, the ñ too.
    EXPECT_EQ(control.Id(L"a\u00f1o"), IdOf("Año"));
    // U+00D1 must match the U+00F1 of the described name; folding only A to Z would miss it.
    EXPECT_EQ(control.Id(L"DIGITOSA\u00d1O"), IdOf("DigitosAño"));
    EXPECT_EQ(control.Id(L"NoSuchMember"), DISPID_UNKNOWN);
}

void CheckDate(Dispatcher& control) {
    EXPECT_OK(control.Put(IdOf("Formato"), Long(0)).hr);
    EXPECT_OK(control.Put(IdOf("DigitosDiaMes"), Long(2)).hr);
    EXPECT_OK(control.Put(IdOf("DigitosAño"), Long(4)).hr);

    // Text is the default member: written and read by DISPID 0.
    VARIANT text = Text(L"25/12/1998");
    EXPECT_OK(control.Put(DISPID_VALUE, ByRef(text)).hr);
    EXPECT_EQ(com::Narrowed(V_BSTR(&text)), std::string("25/12/1998"));  // the caller's variable stays
    VariantClear(&text);
    EXPECT_EQ(control.Get(DISPID_VALUE).Text(), std::string("25/12/1998"));
    EXPECT_EQ(control.Get(IdOf("Text")).Text(), std::string("25/12/1998"));

    const Outcome day = control.Get(control.Id(L"Dia"));
    EXPECT_EQ(V_VT(&day.value), VT_I2);
    EXPECT_EQ(V_I2(&day.value), 25);
    EXPECT_EQ(ShortOf(control.Get(IdOf("Mes"))), 12);
    EXPECT_EQ(ShortOf(control.Get(control.Id(L"A\u00f1o"))), 1998);

    const Outcome date = control.Get(IdOf("DText"));
    EXPECT_EQ(V_VT(&date.value), VT_DATE);
    EXPECT_EQ(V_DATE(&date.value), 36154.0);  // 25 December 1998
    EXPECT_TRUE(control.Get(IdOf("SQL")).Text().find("1998") != std::string::npos);
    EXPECT_TRUE(control.Get(IdOf("Crystal")).Text().find("1998") != std::string::npos);
    EXPECT_EQ(TypeOf(control.Get(IdOf("SelStart"))), VT_I2);

    // Writes by reference leave the caller's variable as it was.
    VARIANT newDay = Short(3);
    EXPECT_OK(control.Put(IdOf("Dia"), ByRef(newDay)).hr);
    EXPECT_EQ(V_I2(&newDay), 3);
    VARIANT newMonth = Short(11);
    EXPECT_OK(control.Put(IdOf("Mes"), ByRef(newMonth)).hr);
    EXPECT_OK(control.Put(IdOf("Año"), Short(2001)).hr);
    EXPECT_EQ(control.Get(DISPID_VALUE).Text(), std::string("03/11/2001"));

    VARIANT separator = Text(L"-");
    EXPECT_OK(control.Put(IdOf("Separador"), separator).hr);
    VariantClear(&separator);
    EXPECT_EQ(control.Get(IdOf("Separador")).Text(), std::string("-"));
}

void CheckLong(Dispatcher& control, std::string_view name, long value, bool byReference) {
    VARIANT v = Long(value);
    // The reference form points into v, which has to live until Put returns.
    EXPECT_OK(control.Put(IdOf(name), byReference ? ByRef(v) : v).hr);
    const Outcome read = control.Get(IdOf(name));
    EXPECT_EQ(V_VT(&read.value), VT_I4);
    EXPECT_EQ(V_I4(&read.value), value);
}

// OLE_COLOR is an unsigned 32-bit type to the type library: a host may pass colours as
// such, or as the signed Long of the same bits, as a script does. Reads give the Long,
// which every script language can compute with.
void CheckColour(Dispatcher& control, std::string_view name, unsigned long value, bool byReference) {
    for (const VARTYPE type : {VT_UI4, VT_I4}) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = type;
        V_UI4(&v) = value;
        VARIANT reference;
        VariantInit(&reference);
        V_VT(&reference) = type | VT_BYREF;
        V_UI4REF(&reference) = &V_UI4(&v);
        EXPECT_OK(control.Put(IdOf(name), byReference ? reference : v).hr);
        const Outcome read = control.Get(IdOf(name));
        EXPECT_EQ(V_VT(&read.value), VT_I4);
        EXPECT_EQ(V_I4(&read.value), static_cast<LONG>(value));
    }
}

void CheckBoolean(Dispatcher& control, std::string_view name, bool value) {
    EXPECT_OK(control.Put(IdOf(name), Bool(value)).hr);
    const Outcome read = control.Get(IdOf(name));
    EXPECT_EQ(V_VT(&read.value), VT_BOOL);
    // VARIANT_TRUE is -1, not 1, so the value is compared with the constants and not with a C++
    // bool.
    EXPECT_EQ(V_BOOL(&read.value), value ? VARIANT_TRUE : VARIANT_FALSE);
}

void CheckAppearance(Dispatcher& control) {
    CheckLong(control, "Alignment", 2, true);
    CheckLong(control, "AlignmentV", 1, false);
    CheckLong(control, "Appearance", 0, true);
    CheckLong(control, "BorderStyle", 0, false);
    CheckColour(control, "BackColor", 0x00FF00, false);
    // The top bit is set, so this colour would turn negative if it passed through a signed long.
    CheckColour(control, "ForeColor", 0x80000008u, true);
    CheckBoolean(control, "AutoSize", true);
    CheckBoolean(control, "Locked", true);
    // Unlocked again, so that the later groups do not work on a locked control.
    CheckBoolean(control, "Locked", false);
    CheckBoolean(control, "Enabled", true);
    CheckBoolean(control, "SelFocus", false);
}

void CheckFont(Dispatcher& control) {
    Outcome font = control.Get(IdOf("Font"));
    EXPECT_EQ(V_VT(&font.value), VT_DISPATCH);
    if (V_VT(&font.value) != VT_DISPATCH || V_DISPATCH(&font.value) == nullptr) return;
    Dispatcher fontObject(*V_DISPATCH(&font.value));
    // The expected face comes from a standard font made for the same name, so a system that
    // substitutes the face still passes.
    EXPECT_EQ(fontObject.Get(fontObject.Id(L"Name")).Text(), StandardFaceName(L"MS Sans Serif"));
    EXPECT_OK(fontObject.Put(fontObject.Id(L"Bold"), Bool(true)).hr);
    EXPECT_OK(control.Put(IdOf("Font"), font.value, DISPATCH_PROPERTYPUTREF).hr);
    // Read again from the control, to show that bold is seen through the property and not just on
    // the object already held.
    Outcome again = control.Get(IdOf("Font"));
    if (V_VT(&again.value) != VT_DISPATCH) return;
    Dispatcher reread(*V_DISPATCH(&again.value));
    const Outcome bold = reread.Get(reread.Id(L"Bold"));
    EXPECT_EQ(V_BOOL(&bold.value), VARIANT_TRUE);

    // PopupMenu takes any object as its menu; the optional arguments may be left out.
    VARIANT menu;
    VariantInit(&menu);
    V_VT(&menu) = VT_DISPATCH | VT_BYREF;
    // This points at the pointer inside font, so font must outlive the call.
    V_DISPATCHREF(&menu) = &V_DISPATCH(&font.value);
    VARIANT flags = Long(2);
    EXPECT_OK(control.Method(IdOf("PopupMenu"), {menu, ByRef(flags)}).hr);
}

void CheckMethods(Dispatcher& control) {
    EXPECT_OK(control.Method(IdOf("Reset")).hr);
    EXPECT_TRUE(ShowsToday(control));
    // Acerca_De shows a real window, which needs a display: the looks test, under Xvfb, calls it.
}

void CheckErrors(Dispatcher& control) {
    // Set Font = Nothing: no font is a type mismatch, reported with the control's number and text.
    VARIANT nothing;
    VariantInit(&nothing);
    V_VT(&nothing) = VT_DISPATCH;
    V_DISPATCH(&nothing) = nullptr;
    const Outcome date = control.Put(IdOf("Font"), nothing, DISPATCH_PROPERTYPUTREF);
    EXPECT_EQ(Hex(date.hr), Hex(DISP_E_EXCEPTION));
    EXPECT_EQ(Hex(date.exception.scode), Hex(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 13)));
    EXPECT_EQ(com::Narrowed(date.exception.bstrDescription), std::string(StandardDescription(13)));
    EXPECT_EQ(com::Narrowed(date.exception.bstrSource), std::string("Tarvikon.Tarvik"));

    // A read-only property refuses a write; an unknown identifier is no member.
    EXPECT_EQ(Hex(control.Put(IdOf("SQL"), Long(1)).hr), Hex(DISP_E_MEMBERNOTFOUND));
    EXPECT_EQ(Hex(control.Get(12345).hr), Hex(DISP_E_MEMBERNOTFOUND));
}

}  // namespace

void CheckAutomation(IDispatch& target) {
    Dispatcher control(target);
    CheckNames(control);
    CheckDate(control);
    CheckAppearance(control);
    CheckFont(control);
    // Reset replaces the date with today's, so a check that needs the date set by CheckDate has to
    // run before this.
    CheckMethods(control);
    CheckErrors(control);
}

}  // namespace tarvik::wintest
