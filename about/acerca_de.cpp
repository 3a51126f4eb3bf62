/*
 * Holds the About form as a list of elements, a position and a loaded flag, and lets a key or a
 * click close it. ShowAcercaDe takes the thread's shared instance, refuses when it is already
 * loaded, and otherwise hands it to the site to be shown modally. Load rebuilds the form from the
 * design values, stores the screen size and then lets Form_Load centre the form and fit the panel,
 * so the size has to be stored first. KeyPress and Click both end in Press, which unloads the form
 * for cmdOK. Unloading just clears the flag, so the elements stay readable until the next Load
 * replaces them.
 */
#include <tarvik/about/acerca_de.hpp>

#include <algorithm>
#include <string>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/system_colours.hpp>

namespace tarvik::about {
namespace {

using Kind = FormElement::Kind;

// In twips, 1440 to the inch: at 96 dpi a pixel is 15 of them, which makes the form 344 by 207
// pixels. The left and top last only until Form_Load centres the form.
constexpr Twips kDesignLeft = 2340, kDesignTop = 1935, kDesignWidth = 5160, kDesignHeight = 3105;

using platform::keys::kEnter;
using platform::keys::kEscape;

constexpr int32_t kFormAlreadyDisplayed = 400;

// These three have equal red, green and blue bytes, so they read the same in either byte order.
constexpr Colour kBlack = 0x000000;
constexpr Colour kGrey = 0x808080;
constexpr Colour kWhite = 0xFFFFFF;
// The control's own picture, the toolbox bitmap of the server, stands for its icon.
constexpr int kToolboxBitmap = 30000;
// What a label or a button that sets no colour of its own is drawn with.
using platform::kButtonFace;
using platform::kButtonText;
using platform::SystemColour;

// Builds a new list on each call. The names and indexes are the keys FindElement searches by, so
// renaming an entry also means changing the code that asks for it. Line1 occurs twice and is told
// apart by its index, 1 for the grey line and 0 for the white one.
std::vector<FormElement> DesignElements() {
    const std::string author = std::string("Autor: ") + std::string(AuthorName());
    const std::string contact =
        std::string("Para cualquier comentario o sugerencia, escribir e-mail a ") + std::string(ContactAddress());
    const FontDescription titleFont{.name = "MS Sans Serif", .size = 8.25, .bold = true};
    // Drawing order matters for the etched rule: the grey line first, the white one over it.
    return {
        {.kind = Kind::PictureBox,
         .name = "Picture1",
         .left = 0,
         .top = 0,
         .width = 5160,
         .height = 3135,
         .backColor = SystemColour(4),
         .foreColor = SystemColour(8)},
        {.kind = Kind::Label,
         .name = "Label2",
         .container = "Picture1",
         .left = 0,
         .top = 0,
         .width = 5175,
         .height = 255,
         .caption = "Tarvik",
         .backColor = SystemColour(2),
         .foreColor = SystemColour(14),
         .font = titleFont,
         .alignment = 2},
        {.kind = Kind::PictureBox,
         .name = "picIcon",
         .container = "Picture1",
         .left = 270,
         .top = 480,
         .width = 480,
         .height = 480,
         .backColor = SystemColour(5),
         .foreColor = SystemColour(8),
         .picture = kToolboxBitmap},
        {.kind = Kind::Label,
         .name = "lblTitle",
         .container = "Picture1",
         .left = 1080,
         .top = 480,
         .width = 3885,
         .height = 240,
         .caption = "Control Tarvik para 32 bits. Versión 2.0",
         .backColor = kButtonFace,
         .foreColor = kBlack},
        {.kind = Kind::Label,
         .name = "lblDescription",
         .container = "Picture1",
         .left = 1080,
         .top = 840,
         .width = 3885,
         .height = 330,
         .caption = "Control Freeware para tratamiento de fechas",
         .backColor = kButtonFace,
         .foreColor = kBlack},
        {.kind = Kind::Line,
         .name = "Line1",
         .index = 1,
         .container = "Picture1",
         .left = 120,
         .top = 1185,
         .width = 5070,
         .height = 1185,
         .foreColor = kGrey,
         .borderWidth = 1},
        {.kind = Kind::Line,
         .name = "Line1",
         .index = 0,
         .container = "Picture1",
         .left = 135,
         .top = 1200,
         .width = 5070,
         .height = 1200,
         .foreColor = kWhite,
         .borderWidth = 2},
        {.kind = Kind::Label,
         .name = "lblDisclaimer",
         .container = "Picture1",
         .left = 270,
         .top = 1440,
         .width = 3390,
         .height = 345,
         .caption = author,
         .backColor = kButtonFace,
         .foreColor = kBlack},
        {.kind = Kind::Label,
         .name = "Label1",
         .container = "Picture1",
         .left = 270,
         .top = 1920,
         .width = 4815,
         .height = 495,
         .caption = contact,
         .backColor = kButtonFace,
         .foreColor = kButtonText},
        {.kind = Kind::CommandButton,
         .name = "cmdOK",
         .container = "Picture1",
         .left = 1950,
         .top = 2640,
         .width = 1245,
         .height = 345,
         .caption = "Aceptar",
         .backColor = kButtonFace,
         .foreColor = kButtonText,
         .isDefault = true,
         .isCancel = true},
    };
}

// A template so that the const Element and the writable Control share one search: the pointer
// returned is const exactly when the list is.
template <typename Elements>
auto FindElement(Elements& elements, std::string_view name, int index) -> decltype(&elements[0]) {
    const auto it =
        std::ranges::find_if(elements, [&](const FormElement& e) { return e.name == name && e.index == index; });
    // Raise has to leave by throwing, because the next line dereferences the iterator.
    if (it == elements.end()) Raise(kInvalidProcedureCall);
    return &*it;
}

}  // namespace

// Built at the thread's first call, not yet loaded. No lock is needed as long as the reference
// stays on the thread that asked for it.
AcercaDe& AcercaDe::Instance() {
    thread_local AcercaDe form;
    return form;
}

AcercaDe::AcercaDe()
    : left_(kDesignLeft), top_(kDesignTop), width_(kDesignWidth), height_(kDesignHeight), elements_(DesignElements()) {}

// Assigning a new form resets all members at once, so nothing from an earlier showing carries
// over, such as a moved position or a resized panel.
void AcercaDe::Load(Twips screenWidth, Twips screenHeight) {
    *this = AcercaDe();
    // Has to follow the assignment above, which sets both sizes back to 0, and come before
    // Form_Load, which centres with them.
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    loaded_ = true;
    Form_Load();
}

// Takes the first element that answers to the key. cmdOK is both the default and the cancel
// button, so Enter and Escape both close the form; other keys do nothing.
void AcercaDe::KeyPress(int16_t keyAscii) {
    if (!loaded_) return;
    const auto pressed = std::ranges::find_if(elements_, [&](const FormElement& e) {
        return (keyAscii == kEnter && e.isDefault) || (keyAscii == kEscape && e.isCancel);
    });
    if (pressed != elements_.end()) Press(pressed->name);
}

// The kind is checked before the loaded flag, so an unknown name or a label raises an error even
// while the form is closed, whereas a real button is then just ignored.
void AcercaDe::Click(std::string_view button) {
    if (Element(button).kind != FormElement::Kind::CommandButton) Raise(kInvalidProcedureCall);
    if (loaded_) Press(button);
}

const FormElement& AcercaDe::Element(std::string_view name, int index) const {
    return *FindElement(elements_, name, index);
}

// Searches with index -1, so the two Line1 entries, indexed 0 and 1, can't be reached through it.
FormElement& AcercaDe::Control(std::string_view name) { return *FindElement(elements_, name, -1); }

// Picture1 takes the form's scale area rather than fixed twips, so the panel
// covers the whole form whatever scale the form is given.
void AcercaDe::Form_Load() {
    // On a screen 15360 twips wide the left edge becomes (15360 - 5160) / 2 = 5100. A screen
    // smaller than the form gives a negative position, which is kept as it is.
    Move((screenWidth_ - Width()) / 2, (screenHeight_ - Height()) / 2);
    MovePicture1(ScaleLeft(), ScaleTop(), ScaleWidth(), ScaleHeight());
}

// Label2 is the panel's title bar: it spans the panel.
void AcercaDe::Picture1_Resize() { Control("Label2").width = Picture1ScaleWidth(); }

void AcercaDe::cmdOK_Click() { Unload(); }

void AcercaDe::Move(Twips left, Twips top) {
    left_ = left;
    top_ = top;
}

void AcercaDe::MovePicture1(Twips left, Twips top, Twips width, Twips height) {
    FormElement& picture = Control("Picture1");
    // Compared before the new values are stored, or no change would be seen. On loading, the panel
    // goes from its design height of 3135 to the form's 3105, which counts as a resize although
    // the width stays 5160; Label2 then shrinks from 5175 to 5160.
    const bool resized = picture.width != width || picture.height != height;
    picture.left = left;
    picture.top = top;
    picture.width = width;
    picture.height = height;
    // Comes last because Picture1_Resize reads the panel's new width back from the element.
    if (resized) Picture1_Resize();
}

// Picture1 has no border, so its inner width is its whole width.
Twips AcercaDe::Picture1ScaleWidth() const { return Element("Picture1").width; }

// Chooses the handler by the button's name; a name without a handler is ignored. A new button
// needs a branch here as well as an entry in DesignElements.
void AcercaDe::Press(std::string_view button) {
    if (button == "cmdOK") cmdOK_Click();
}

void ShowAcercaDe(platform::Site& site) {
    AcercaDe& form = AcercaDe::Instance();
    // Loading afresh would pull the panel from under the user while it is up.
    if (form.IsLoaded()) {
        // Reached when a second control on the same thread asks while the form is up. A form shown
        // on another thread doesn't count, as that thread has its own instance.
        throw Error(kFormAlreadyDisplayed, "Form already displayed; can't show modally");
    }
    site.ShowModal(form);
}

}  // namespace tarvik::about
