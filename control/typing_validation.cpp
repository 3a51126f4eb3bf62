// The checks while the user types (the boxes' change handlers) and when a box
// or the control loses the focus (the leaving tests).
//
// A write that changes a box's text runs that box's change handler before it
// returns; a restore is therefore tested again by the run it starts, and a
// leaving test reads the box after its rewrite went through the handler.
// Texts that are no number (an emptied box, a pasted "12ab", the "1/1/…" text
// that an out-of-range year write leaves) count as out of range: the same
// message and restore or focus move, never an error out of a handler.
#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include "strict_value.hpp"

namespace tarvik {

void Tarvik::Text1_Change() {
    if (conv::LenientValue(Text1.Text()) == 0) return;
    if (StrictlyWithin(Text1.Text(), 1, 31)) {
        if (conv::IsDate(Variant(Text()))) {
            // Read again after Text: the host's Change handler may have moved the day.
            const auto day = StrictValueOf(Text1.Text());
            if (day && *day >= 1 && *day <= 31) LastValidDay = conv::CInt(*day);
            (void)Text();
        }
        LayoutAll();
    } else {
        site_.MsgBox("El día no es válido");
        Text1.SetText(conv::NumberText(LastValidDay));
    }
}

void Tarvik::Text2_Change() {
    if (conv::LenientValue(Text2.Text()) == 0) return;
    if (const auto month = StrictValueOf(Text2.Text()); month && *month >= 1 && *month <= 12) {
        LastValidMonth = conv::CInt(*month);
    } else {
        site_.MsgBox("Número de mes no válido");
        Text2.SetText(conv::NumberText(LastValidMonth));
    }
    (void)Text();
    LayoutAll();
}

void Tarvik::Text3_Change() {
    if (conv::LenientValue(Text3.Text()) == 0) return;
    if (const auto year = StrictValueOf(Text3.Text()); year && *year >= 0 && *year <= 9999) {
        LastValidYear = conv::CInt(*year);
    } else {
        site_.MsgBox("Año no válido");
        Text3.SetText(conv::NumberText(LastValidYear));
    }
    (void)Text();
    LayoutAll();
}

void Tarvik::Text1_LostFocus() {
    if (StrictlyWithin(Text1.Text(), 1, 31)) {
        Text1.SetText(conv::Format(Variant(conv::LenientValue(Text1.Text())), ZeroPattern()));
    } else {
        site_.MsgBox("El día no es válido");
        Text1.SetFocus();
    }
}

void Tarvik::Text2_LostFocus() {
    Text2.SetText(conv::Format(Variant(conv::LenientValue(Text2.Text())), ZeroPattern()));
    if (!StrictlyWithin(Text2.Text(), 1, 12)) {
        site_.MsgBox("El número de mes no es válido");
        Text2.SetFocus();
        return;
    }
    int16_t maximum = 0;
    try {
        maximum = DaysInMonth();
    } catch (const Error&) {
        // A year box that is no number: nothing to measure the day against
        // here; leaving the control reports the date as invalid.
        return;
    }
    if (StrictlyWithin(Text1.Text(), 1, maximum)) return;
    site_.MsgBox("El valor máximo para el día es " + conv::NumberText(DaysInMonth()));
    Text1.SetFocus();
}

void Tarvik::Text3_LostFocus() {
    const std::string firstOfYear = "1/1/ " + Text3.Text();
    Text3.SetText(conv::Format(Variant(firstOfYear), YearPattern()));
    LayoutAll();
}

void Tarvik::UserControl_LostFocus() {
    if (conv::IsDate(Variant(Text()))) return;
    site_.MsgBox("La fecha no es válida");
    Text1.SetFocus();
}

}  // namespace tarvik
