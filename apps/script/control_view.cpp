// A control's `show` view, read through its site's constituents.
#include <tarvik/script/control_view.hpp>

namespace tarvik::script {
namespace {

ElementView Geometry(const platform::Constituent& c) {
    ElementView v;
    v.left = c.Left();
    v.top = c.Top();
    v.width = c.Width();
    v.height = c.Height();
    return v;
}

ElementView BoxView(const platform::TextBox& box) {
    ElementView v = Geometry(box);
    v.text = box.Text();
    v.selStart = box.SelStart();
    v.selLength = box.SelLength();
    v.locked = box.Locked();
    v.backColor = box.BackColor();
    return v;
}

ElementView LabelView(const platform::Label& label) {
    ElementView v = Geometry(label);
    v.text = label.Caption();
    return v;
}

}  // namespace

std::string FocusName(const ControlFocus& focus) {
    if (!focus.onControl) return "none";
    if (!focus.box) return "surface";
    switch (*focus.box) {
    case Box::Text1: return "Text1";
    case Box::Text2: return "Text2";
    case Box::Text3: return "Text3";
    }
    return "none";
}

ControlView ViewOf(platform::Site& site, const ControlFocus& focus) {
    const platform::Surface& surface = site.UserControl();
    const platform::PictureBox& picture = site.Picture1();
    ControlView view;
    view.width = surface.Width();
    view.height = surface.Height();
    view.scaleWidth = surface.ScaleWidth();
    view.borderStyle = surface.BorderStyle();
    view.enabled = surface.Enabled();
    view.picture1 = Geometry(picture);
    view.picture1.borderStyle = picture.BorderStyle();
    view.picture1.backColor = picture.BackColor();
    view.text1 = BoxView(site.Text1());
    view.text2 = BoxView(site.Text2());
    view.text3 = BoxView(site.Text3());
    view.label1 = LabelView(site.Label1());
    view.label2 = LabelView(site.Label2());
    view.focus = FocusName(focus);
    return view;
}

}  // namespace tarvik::script
