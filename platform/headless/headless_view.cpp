// What `show` prints of a control, read back from the framework.
#include "headless_site_impl.hpp"

namespace tarvik::headless {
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

std::string FocusName(const HeadlessSite& site, const FocusPlace& focus) {
    if (focus.site != &site) return "none";
    if (!focus.box) return "surface";
    switch (*focus.box) {
    case Box::Text1: return "Text1";
    case Box::Text2: return "Text2";
    case Box::Text3: return "Text3";
    }
    return "none";
}

}  // namespace

ControlView View(HeadlessSite& site) {
    HeadlessSite::Impl& s = site.impl();
    ControlView view;
    view.width = s.surface.Width();
    view.height = s.surface.Height();
    view.scaleWidth = s.surface.ScaleWidth();
    view.borderStyle = s.surface.BorderStyle();
    view.enabled = s.surface.Enabled();
    view.picture1 = Geometry(s.picture1);
    view.picture1.borderStyle = s.picture1.BorderStyle();
    view.picture1.backColor = s.picture1.BackColor();
    view.text1 = BoxView(s.text1);
    view.text2 = BoxView(s.text2);
    view.text3 = BoxView(s.text3);
    view.label1 = LabelView(s.label1);
    view.label2 = LabelView(s.label2);
    view.focus = FocusName(site, s.Form().focus);
    return view;
}

}  // namespace tarvik::headless
