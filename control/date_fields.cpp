// The date part by part: Dia, Mes, Año, their digit settings, the field order
// and the separator, and the length of the month shown.
#include <algorithm>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/utf8.hpp>

namespace tarvik {

namespace {

// A stored digit count outside its enumeration (only a property bag can give
// one) still makes a pattern of one character at least, so that every part is
// still written as a number, and never a runaway one.
std::string Repeat(char c, int32_t count) {
    return std::string(static_cast<size_t>(std::clamp<int32_t>(count, 1, 10)), c);
}

}  // namespace

std::string Tarvik::ZeroPattern() const { return Repeat('0', state_.DigitosDiaMes); }
std::string Tarvik::YearPattern() const { return Repeat('y', state_.DigitosAño); }

int16_t Tarvik::Dia() { return conv::StrictI2(Text1.Text()); }
int16_t Tarvik::Mes() { return conv::StrictI2(Text2.Text()); }
int16_t Tarvik::Año() { return conv::StrictI2(Text3.Text()); }

int16_t Tarvik::DaysInMonth() {
    const std::string& year = Text3.Text();
    const std::string& month = Text2.Text();
    // The month is converted before the year, so its error is the one reported.
    const int16_t nextMonth = conv::CInt(conv::StrictDouble(month) + 1);
    const int16_t y = conv::StrictI2(year);
    // Day 0 of the month after is the last day of the month shown. Taken as the
    // day before the first of the month after, December 9999 would have no length:
    // that first day lies beyond the date range.
    return conv::DayOf(conv::DateSerial(y, nextMonth, 0));
}

void Tarvik::SetDia(int16_t n_Dia) {
    const int16_t maximum = DaysInMonth();
    if (n_Dia >= 1 && n_Dia <= maximum) {
        Text1.SetText(conv::FormatNumber(n_Dia, ZeroPattern()));
        LayoutAll();
    } else {
        site_.MsgBox("El valor máximo para el día es " + conv::NumberText(DaysInMonth()));
    }
    // Sent also for a refused day, so that a property browser showing the
    // refused value reads the day back.
    site_.PropertyChanged("Dia");
}

void Tarvik::SetMes(int16_t n_Mes) {
    if (n_Mes < 1 || n_Mes > 12) {
        site_.MsgBox("El número de mes no es válido");
        return;
    }
    // The month box still shows the month being replaced: a Text write relies
    // on this to go from 31 January to 15 February.
    const int16_t day = Dia();
    const int16_t maximum = DaysInMonth();
    if (day > maximum) {
        site_.MsgBox("El día máximo es " + conv::NumberText(DaysInMonth()));
        Text1.SetFocus();
        return;
    }
    Text2.SetText(conv::FormatNumber(n_Mes, ZeroPattern()));
    site_.PropertyChanged("Mes");
}

void Tarvik::SetAño(int16_t New_Año) {
    const std::string firstOfYear = "1/1/" + conv::NumberText(New_Año);
    Text3.SetText(conv::Format(Variant(firstOfYear), YearPattern()));
    LayoutAll();
    site_.PropertyChanged("Año");
}

void Tarvik::SetDigitosDiaMes(int32_t New_DigitosDiaMes) {
    if (New_DigitosDiaMes != Uno && New_DigitosDiaMes != Dos) return;
    state_.DigitosDiaMes = New_DigitosDiaMes;
    SetDia(Dia());
    SetMes(Mes());
    SetAño(Año());
    site_.PropertyChanged("DigitosDiaMes");
}

void Tarvik::SetDigitosAño(int32_t New_DigitosAño) {
    if (New_DigitosAño != tvFyy && New_DigitosAño != tvFyyyy) return;
    state_.DigitosAño = New_DigitosAño;
    SetAño(Año());
    SetMes(Mes());
    SetDia(Dia());
    site_.PropertyChanged("DigitosAño");
}

void Tarvik::SetFormato(int32_t New_Formato) {
    state_.Formato = New_Formato;
    if (New_Formato == tvEspañol) {
        FirstField = &Text1;
        SecondField = &Text2;
        ThirdField = &Text3;
    } else if (New_Formato == tvAmericano) {
        FirstField = &Text2;
        SecondField = &Text1;
        ThirdField = &Text3;
    } else {
        // Formato still reads back what was stored.
        (void)FillEmptySlots();
    }
    LayoutAll();
    site_.PropertyChanged("Formato");
}

bool Tarvik::FillEmptySlots() {
    // A control whose slots were never filled (an order outside the enumeration,
    // or a load that stopped before its "Formato") could neither show nor report
    // its date: it takes day-month-year order.
    if (FirstField != nullptr) return false;
    FirstField = &Text1;
    SecondField = &Text2;
    ThirdField = &Text3;
    return true;
}

std::string Tarvik::Separador() { return Label1.Caption(); }

void Tarvik::SetSeparador(std::string_view New_Separador) {
    // A character, not a byte, so a separator such as "·" survives.
    const std::string_view first = utf8::FirstCharacter(New_Separador);
    state_.Separador = first.empty() ? std::string("/") : std::string(first);
    Label1.SetCaption(state_.Separador);
    Label2.SetCaption(Label1.Caption());
    LayoutAll();
    site_.PropertyChanged("Separador");
}

}  // namespace tarvik
