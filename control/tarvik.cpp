// The control's state: its constituents built from the design, its fields,
// display slots and remembered values, and the routing of framework events to
// the handlers named after their object and event.
#include <tarvik/control/tarvik.hpp>

#include <tarvik/about/acerca_de.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik {

namespace {

// Builds the control from a fixed design table and passes framework events on to per-box code. The
// constructor has the site create the constituents from that table, then keeps references to the
// objects the site hands out. From then on, box events arrive with a tag naming the box, and a
// switch picks the method for it. The display slots start null, so code that needs a box by its
// position goes through Slot.
constexpr platform::ControlDesign kDesign{
    .width = 1965,
    .height = 855,
    .backColor = kWhite,
    .picture1 = {.name = "Picture1",
                 .left = 960,
                 .top = 480,
                 .width = 855,
                 .height = 375,
                 .backColor = kWindowBackground,
                 .foreColor = kWindowText},
    .text1 = {.name = "Text1",
              .left = 0,
              .top = 0,
              .width = 200,
              .height = 200,
              .text = "1",
              .maxLength = 2,
              .backColor = std::nullopt},
    .text2 = {.name = "Text2",
              .left = 300,
              .top = 0,
              .width = 200,
              .height = 200,
              .text = "1",
              .maxLength = 2,
              .backColor = std::nullopt},
    .text3 = {.name = "Text3",
              .left = 600,
              .top = 0,
              .width = 375,
              .height = 150,
              .text = "1998",
              .maxLength = 4,
              .backColor = kWhite},
    .label1 = {.name = "Label1", .left = 195, .top = 0, .width = 75, .height = 195, .caption = "/", .autoSize = true},
    .label2 = {.name = "Label2", .left = 495, .top = 0, .width = 75, .height = 195, .caption = "/", .autoSize = true},
};

// The framework must build the constituents before the references to them are bound.
platform::Surface& CreateOn(platform::Site& site, platform::ControlHandlers& handlers) {
    // The handlers object is the control still under construction: state_, the slots and the
    // remembered values are initialised only after this call returns.
    site.Create(kDesign, handlers);
    return site.UserControl();
}

}  // namespace

// Members initialise in the order the class declares them, so UserControl_ must stay declared
// ahead of Picture1, the boxes and the labels.
Tarvik::Tarvik(platform::Site& site)
    : site_(site),
      UserControl_(CreateOn(site, *this)),
      Picture1(site.Picture1()),
      Text1(site.Text1()),
      Text2(site.Text2()),
      Text3(site.Text3()),
      Label1(site.Label1()),
      Label2(site.Label2()) {}

Tarvik::Remembered Tarvik::RememberedValues() const {
    return {LastValidDay, LastValidMonth, LastValidYear, LastText, FocusEntered};
}

platform::TextBox& Tarvik::BoxAt(platform::TextBox* position) const {
    if (position == nullptr) Raise(kObjectVariableNotSet);
    return *position;
}

void Tarvik::UserControl_Initialize() {}

// The tag names the box, not its place on screen: with tvAmericano the day is shown second but
// still arrives as Text1.
void Tarvik::Box_Change(platform::Box box) {
    switch (box) {
    case platform::Box::Text1: return Text1_Change();
    case platform::Box::Text2: return Text2_Change();
    case platform::Box::Text3: return Text3_Change();
    }
}

void Tarvik::Box_LostFocus(platform::Box box) {
    switch (box) {
    case platform::Box::Text1: return Text1_LostFocus();
    case platform::Box::Text2: return Text2_LostFocus();
    case platform::Box::Text3: return Text3_LostFocus();
    }
}

// Shift is dropped, so Shift+Right at the end of a box moves the focus just as Right does.
void Tarvik::Box_KeyDown(platform::Box box, int16_t& KeyCode, int16_t&) {
    switch (box) {
    case platform::Box::Text1: return Text1_KeyDown(KeyCode);
    case platform::Box::Text2: return Text2_KeyDown(KeyCode);
    case platform::Box::Text3: return Text3_KeyDown(KeyCode);
    }
}

void Tarvik::Acerca_De() { about::ShowAcercaDe(site_); }

}  // namespace tarvik
