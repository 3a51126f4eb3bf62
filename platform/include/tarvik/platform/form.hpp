#pragma once
// A modal form of the server's own (the About form), as a framework shows it:
// its place and size, its elements to draw, and the few user actions a modal
// form takes.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform {

struct FormElement {
    enum class Kind { PictureBox, Label, Line, CommandButton };
    Kind kind;
    std::string name;
    int index = -1;           // for control arrays (Line1(0), Line1(1)); -1 otherwise
    std::string container{};  // the element it sits in; empty for the form itself
    // A line runs from (left, top) to (width, height) read as x2, y2, in its foreColor.
    Twips left = 0, top = 0, width = 0, height = 0;
    std::string caption{};
    Colour backColor = 0;
    Colour foreColor = 0;
    std::optional<FontDescription> font{};  // none: the form's font
    int alignment = 0;                      // 0 left, 1 right, 2 centre
    int borderWidth = 1;                    // lines, in pixels
    int picture = 0;         // picture boxes: a bitmap resource of the server's, which sizes the box; 0 none
    bool isDefault = false;  // Enter presses it
    bool isCancel = false;   // Esc presses it
};

class Form {
public:
    virtual ~Form() = default;
    virtual std::string_view Name() const = 0;
    virtual Twips Left() const = 0;
    virtual Twips Top() const = 0;
    virtual Twips Width() const = 0;
    virtual Twips Height() const = 0;
    virtual std::span<const FormElement> Elements() const = 0;

    // Loads the form afresh (its load handler runs) for a screen of this size.
    virtual void Load(Twips screenWidth, Twips screenHeight) = 0;
    virtual bool IsLoaded() const = 0;
    // The user presses a key while the form is shown: Enter (13) and Esc (27)
    // press the default and the cancel button.
    virtual void KeyPress(int16_t keyAscii) = 0;
    // The user clicks a command button by name.
    virtual void Click(std::string_view button) = 0;
};

}  // namespace tarvik::platform
