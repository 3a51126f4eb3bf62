#pragma once
// What a script's `show` prints of a control: the places and states of its
// surface and constituents, and where the focus is. The headless host reads it
// through the framework's interfaces, tarvik.exe from the control's windows.
#include <cstdint>
#include <optional>
#include <string>

#include <tarvik/platform/framework.hpp>

namespace tarvik::script {

using platform::Box;
using platform::Twips;

struct ElementView {
    Twips left = 0, top = 0, width = 0, height = 0;
    std::string text;  // box text or label caption
    int32_t selStart = 0, selLength = 0;
    bool locked = false;
    int32_t borderStyle = 0;
    platform::Colour backColor = 0;
};

struct ControlView {
    Twips width = 0, height = 0, scaleWidth = 0;
    int32_t borderStyle = 0;
    bool enabled = true;
    ElementView picture1, text1, text2, text3, label1, label2;
    std::string focus;  // Text1, Text2, Text3, surface or none
};

// Where the focus is, as one control sees it: elsewhere, on its surface (no box), or in a box.
struct ControlFocus {
    bool onControl = false;
    std::optional<Box> box;
};

// "none", "surface", "Text1", "Text2" or "Text3".
std::string FocusName(const ControlFocus& focus);

// The control as its site's constituents report it.
ControlView ViewOf(platform::Site& site, const ControlFocus& focus);

// The same on a form that reports its focus as a place (the site, or none, and the box), as
// the headless form does.
template <class Form, class FormSite>
ControlView ViewOf(Form& form, FormSite& site) {
    const auto at = form.Focused();
    return ViewOf(site, ControlFocus{at.site == &site, at.box});
}

}  // namespace tarvik::script
