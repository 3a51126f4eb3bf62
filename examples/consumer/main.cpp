// Places a date control on a headless form, writes a date, reads it back, and prints
// the settings it saves as a bag's text.
#include <iostream>

#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/headless/headless.hpp>

int main() {
    tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(1998, 4, 15);
    tarvik::headless::HeadlessForm form;
    tarvik::headless::HeadlessSite& site = form.AddSite("Fecha");
    tarvik::Tarvik fecha(site);
    site.InitNew();

    fecha.SetText(tarvik::Variant("31/12/1999"));
    std::cout << "Text " << fecha.Text() << ", SQL " << fecha.SQL() << ", Crystal" << fecha.Crystal() << '\n';
    tarvik::bag::MemoryBag settings;
    site.Save(settings);
    std::cout << tarvik::bag::BagText(settings);
    return fecha.Text() == "31/12/1999" ? 0 : 1;
}
