// A form made in Designer and compiled by uic: the settings the form file gives reach the
// control, the ñ of Año included. Exits 0 when they all do.
#include <cstdio>

#include <QApplication>

#include <tarvik/platform/conversions.hpp>

#include "expectations.hpp"
#include "ui_date_form.h"

using tarvik::qt::expectations::Expect;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(1998, 4, 15);
    QWidget form;
    Ui::DateForm ui;
    ui.setupUi(&form);
    form.show();
    app.processEvents();
    tarvik::qt::DateEntry& fecha = *ui.fecha;
    Expect(fecha.Formato() == 1, "Formato 1");
    Expect(fecha.DigitosDiaMes() == 2, "DigitosDiaMes 2");
    Expect(fecha.Separador() == "-", "Separador -");
    Expect(fecha.Dia() == 15 && fecha.Mes() == 4, "today's day and month");
    Expect(fecha.Anio() == 2001, "Año 2001");
    Expect(fecha.SQL() == "#4/15/2001#", "the date in SQL");
    Expect(fecha.Font().family() == "Courier" && fecha.Font().pointSize() == 14, "Font Courier 14");
    Expect(fecha.isVisible() && fecha.width() > 0, "shown in the form's layout");
    return tarvik::qt::expectations::Status();
}
