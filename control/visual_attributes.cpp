// The control's look and input state: border and appearance, colours, font,
// enabled and locked, and the context-menu call passed on to the surface.
#include <tarvik/control/tarvik.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik {

namespace {

bool IsTextBoxOrLabel(const platform::Constituent& c) { return c.TypeName() == "TextBox" || c.TypeName() == "Label"; }

}  // namespace

void Tarvik::ApplyBorder() {
    // A 3-D border is the surface's own, which gives it an inset; a flat one is the frame's.
    if (state_.BorderStyle == Ninguno) {
        UserControl_.SetBorderStyle(0);
        Picture1.SetBorderStyle(0);
    } else if (state_.Appearance == tv3d) {
        UserControl_.SetBorderStyle(1);
        Picture1.SetBorderStyle(0);
    } else {
        UserControl_.SetBorderStyle(0);
        Picture1.SetBorderStyle(1);
    }
    LayoutAll();
}

void Tarvik::SetAppearance(int32_t n_Appearance) {
    state_.Appearance = n_Appearance;
    ApplyBorder();
    site_.PropertyChanged("Appearance");
}

void Tarvik::SetBorderStyle(int32_t New_BorderStyle) {
    state_.BorderStyle = New_BorderStyle;
    ApplyBorder();
    site_.PropertyChanged("BorderStyle");
}

void Tarvik::SetBackColor(platform::Colour New_BackColor) {
    state_.BackColor = New_BackColor;
    UserControl_.SetBackColor(New_BackColor);
    // Read back each time, so a colour the framework adjusts reaches the others adjusted.
    Picture1.SetBackColor(UserControl_.BackColor());
    Text1.SetBackColor(UserControl_.BackColor());
    Text2.SetBackColor(UserControl_.BackColor());
    Text3.SetBackColor(UserControl_.BackColor());
    site_.PropertyChanged("BackColor");
}

void Tarvik::SetForeColor(platform::Colour n_ForeColor) {
    state_.ForeColor = n_ForeColor;
    for (platform::Constituent* member : UserControl_.Controls()) {
        if (IsTextBoxOrLabel(*member)) member->Let("ForeColor", Variant(state_.ForeColor));
    }
    site_.PropertyChanged("ForeColor");
}

FontRef Tarvik::Font() { return UserControl_.Font(); }

void Tarvik::SetFont(FontRef New_Font) {
    if (New_Font == nullptr) Raise(kInvalidPropertyValue);
    UserControl_.SetFont(std::move(New_Font));
    for (platform::Constituent* member : UserControl_.Controls()) {
        if (!IsTextBoxOrLabel(*member)) continue;
        // The one font object is shared, never copied.
        member->Let("Font", Variant(ObjectRef(UserControl_.Font())));
        const std::string text = conv::ToText(member->DefaultValue());
        member->Let("Width", Variant(UserControl_.TextWidth(text)));
    }
    LayoutAll();
    site_.PropertyChanged("Font");
}

void Tarvik::SetEnabled(int16_t New_Enabled) {
    // A member without Enabled (error 438) is skipped and the write goes on;
    // any other error is shown once and ends the write without a notice.
    auto step = [this](auto&& action) {
        try {
            action();
            return true;
        } catch (const Error& e) {
            if (e.Number() == kObjectDoesNotSupport) return true;
            site_.MsgBox(e.Description());
            return false;
        }
    };
    state_.Enabled = New_Enabled;
    if (!step([this] { UserControl_.SetEnabled(state_.Enabled != 0); })) return;
    for (platform::Constituent* member : UserControl_.Controls()) {
        if (!step([this, member] { member->Let("Enabled", Variant(Boolean{state_.Enabled})); })) return;
    }
    step([this] { site_.PropertyChanged("Enabled"); });
}

void Tarvik::SetLocked(int16_t New_Locked) {
    state_.Locked = New_Locked;
    Text1.SetLocked(state_.Locked != 0);
    Text2.SetLocked(state_.Locked != 0);
    Text3.SetLocked(state_.Locked != 0);
    site_.PropertyChanged("Locked");
}

void Tarvik::PopupMenu(const Variant& Menu, const Variant& Flags, const Variant& X, const Variant& Y,
                       const Variant& DefaultMenu) {
    UserControl_.PopupMenu(Menu, Flags, X, Y, DefaultMenu);
}

}  // namespace tarvik
