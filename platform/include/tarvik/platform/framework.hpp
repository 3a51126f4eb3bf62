#pragma once
// What the control needs of its control framework: the surface, the constituent
// controls built from its design, ambient properties, the extender, the property
// bag, change notices, events to the host and message boxes. Back-ends (headless,
// win32) implement these interfaces; the control sees nothing else.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/platform/font.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::platform {

using Twips = float;
using Colour = int32_t;  // an OLE colour; the high bit names a system colour

// A constituent control (or the surface's active control), reached both through
// typed members and late-bound by name.
class Constituent : public Object {
public:
    virtual std::string_view Name() const = 0;

    virtual Twips Left() const = 0;
    virtual Twips Top() const = 0;
    virtual Twips Width() const = 0;
    virtual Twips Height() const = 0;
    virtual void SetWidth(Twips w) = 0;
    virtual void SetHeight(Twips h) = 0;
    // Changes only the values given.
    virtual void Move(Twips left, std::optional<Twips> top = std::nullopt, std::optional<Twips> width = std::nullopt,
                      std::optional<Twips> height = std::nullopt) = 0;

    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class TextBox : public Constituent {
public:
    virtual const std::string& Text() const = 0;
    // A write that changes the text runs the box's change handler before it returns.
    virtual void SetText(std::string_view text) = 0;
    virtual int32_t SelStart() const = 0;         // in characters
    virtual void SetSelStart(int32_t start) = 0;  // places the caret, clears the selection
    virtual int32_t SelLength() const = 0;
    virtual void SetSelLength(int32_t length) = 0;
    virtual bool Locked() const = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual Colour BackColor() const = 0;
    virtual void SetBackColor(Colour c) = 0;
    // Gives the box the focus; the focus events run before the call returns.
    virtual void SetFocus() = 0;
};

class Label : public Constituent {
public:
    virtual const std::string& Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
};

class PictureBox : public Constituent {
public:
    virtual Twips ScaleWidth() const = 0;
    virtual Twips ScaleHeight() const = 0;
    virtual int32_t BorderStyle() const = 0;
    virtual void SetBorderStyle(int32_t style) = 0;
    virtual Colour BackColor() const = 0;
    virtual void SetBackColor(Colour c) = 0;
};

// The control surface.
class Surface {
public:
    virtual ~Surface() = default;
    virtual Twips Width() const = 0;
    virtual Twips Height() const = 0;
    virtual Twips ScaleWidth() const = 0;
    virtual Twips ScaleHeight() const = 0;
    // Raises the surface's resize handler before it returns, when the size changes.
    virtual void Size(Twips width, Twips height) = 0;
    // The width of a text in the surface's current font.
    virtual Twips TextWidth(std::string_view text) = 0;
    virtual int32_t BorderStyle() const = 0;
    virtual void SetBorderStyle(int32_t style) = 0;
    virtual Colour BackColor() const = 0;
    virtual void SetBackColor(Colour c) = 0;
    virtual FontRef Font() const = 0;
    virtual void SetFont(FontRef font) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // Arguments passed on unchanged; a missing optional one stays missing.
    virtual void PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                           const Variant& defaultMenu) = 0;
    // The constituent that has the focus inside the control, or null.
    virtual Constituent* ActiveControl() = 0;
    // The container; its member "Controls", called with a name, gives that control's extender.
    virtual Object& Parent() = 0;
    // Every constituent, in the framework's order.
    virtual std::span<Constituent* const> Controls() = 0;
};

class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The stored value, or the default when the key is absent.
    virtual Variant ReadProperty(std::string_view key, const Variant& defaultValue) = 0;
    virtual void WriteProperty(std::string_view key, const Variant& value, const Variant& defaultValue) = 0;
};

// The design of the control's constituents, as the framework builds them.
struct TextBoxDesign {
    std::string_view name;
    Twips left, top, width, height;
    std::string_view text;
    int32_t maxLength;
    std::optional<Colour> backColor;
};
struct LabelDesign {
    std::string_view name;
    Twips left, top, width, height;
    std::string_view caption;
    bool autoSize;
};
struct PictureBoxDesign {
    std::string_view name;
    Twips left, top, width, height;
    Colour backColor, foreColor;
};
struct ControlDesign {
    Twips width, height;
    Colour backColor;
    PictureBoxDesign picture1;
    TextBoxDesign text1, text2, text3;
    LabelDesign label1, label2;
};

enum class Box { Text1, Text2, Text3 };

// What the framework delivers to the control: its events, by object and event,
// on the user-interface thread, each before the call that caused it returns.
class ControlHandlers {
public:
    virtual ~ControlHandlers() = default;
    virtual void UserControl_Initialize() = 0;
    virtual void UserControl_InitProperties() = 0;
    virtual void UserControl_ReadProperties(PropertyBag& PropBag) = 0;
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) = 0;
    virtual void UserControl_Resize() = 0;
    virtual void UserControl_GotFocus() = 0;
    virtual void UserControl_LostFocus() = 0;
    virtual void UserControl_KeyDown(int16_t& KeyCode, int16_t& Shift) = 0;
    virtual void UserControl_KeyPress(int16_t& KeyAscii) = 0;
    virtual void UserControl_KeyUp(int16_t& KeyCode, int16_t& Shift) = 0;
    virtual void Picture1_Resize() = 0;
    virtual void Box_Change(Box box) = 0;
    virtual void Box_GotFocus(Box box) = 0;
    virtual void Box_LostFocus(Box box) = 0;
    virtual void Box_KeyDown(Box box, int16_t& KeyCode, int16_t& Shift) = 0;
};

// The handler's name as the framework reports an error that left it ("Text2_LostFocus").
std::string HandlerName(Box box, std::string_view event);

// Event identifiers of the control's event interface.
enum class EventId : int32_t { Change = 1, KeyDown = 2, KeyPress = 3, KeyUp = 4 };

class Form;  // a modal form of the server's own (the About form)

// The framework's services to one instance of the control.
class Site {
public:
    virtual ~Site() = default;

    // Builds the constituents from the design and binds the handlers; called once.
    virtual void Create(const ControlDesign& design, ControlHandlers& handlers) = 0;

    // The container's calls into the control's lifetime; error 5 before Create.
    virtual void InitNew() = 0;               // Initialize, then InitProperties
    virtual void Load(PropertyBag& bag) = 0;  // Initialize, then ReadProperties
    virtual void Save(PropertyBag& bag) = 0;  // WriteProperties

    virtual Surface& UserControl() = 0;
    virtual PictureBox& Picture1() = 0;
    virtual TextBox& Text1() = 0;
    virtual TextBox& Text2() = 0;
    virtual TextBox& Text3() = 0;
    virtual Label& Label1() = 0;
    virtual Label& Label2() = 0;

    // Ambient properties of the container.
    virtual bool AmbientUserMode() = 0;
    virtual std::string AmbientDisplayName() = 0;
    // The same name written into `name`, whose storage is reused: a control that
    // asks for it at every keystroke then allocates nothing for a long name.
    virtual void AmbientDisplayNameInto(std::string& name) { name = AmbientDisplayName(); }
    virtual FontRef AmbientFont() = 0;

    virtual void PropertyChanged(std::string_view propertyName) = 0;
    // Raises an event to the host; every argument is a 16-bit value passed by reference.
    virtual void RaiseEvent(EventId id, std::span<int16_t> args) = 0;
    // Modal message box: the text, an OK button only, no icon, the default caption.
    virtual void MsgBox(std::string_view prompt) = 0;

    // Shows a form modally with no owner; returns when it has been unloaded.
    virtual void ShowModal(Form& form) = 0;
    virtual Twips ScreenWidth() = 0;
    virtual Twips ScreenHeight() = 0;
};

}  // namespace tarvik::platform
