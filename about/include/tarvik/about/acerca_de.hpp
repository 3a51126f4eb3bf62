#pragma once
// The About form: a small borderless panel with the product's title, a
// description, the author and contact lines, an icon and an OK button. One
// instance per user-interface thread is shared by every control on it.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <tarvik/platform/form.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::about {

using platform::Colour;
using platform::FormElement;
using platform::Twips;

// The build's settings that the form shows.
std::string_view AuthorName();
std::string_view ContactAddress();

class AcercaDe final : public platform::Form {
public:
    // The thread's shared instance.
    static AcercaDe& Instance();

    AcercaDe();

    std::string_view Name() const override { return "AcercaDe"; }
    Twips Left() const override { return left_; }
    Twips Top() const override { return top_; }
    Twips Width() const override { return width_; }
    Twips Height() const override { return height_; }
    std::span<const FormElement> Elements() const override { return elements_; }

    void Load(Twips screenWidth, Twips screenHeight) override;
    bool IsLoaded() const override { return loaded_; }
    void KeyPress(int16_t keyAscii) override;
    void Click(std::string_view button) override;

    // The user-defined scale: origin 0,0 and one unit a twip. Borderless, the
    // form's scale area is its whole size.
    Twips ScaleLeft() const noexcept { return 0; }
    Twips ScaleTop() const noexcept { return 0; }
    Twips ScaleWidth() const noexcept { return width_; }
    Twips ScaleHeight() const noexcept { return height_; }

    // An element by name (and index, for Line1); error 5 when there is none.
    const FormElement& Element(std::string_view name, int index = -1) const;

private:
    void Form_Load();
    void Picture1_Resize();
    void cmdOK_Click();

    void Move(Twips left, Twips top);
    void MovePicture1(Twips left, Twips top, Twips width, Twips height);
    Twips Picture1ScaleWidth() const;
    void Press(std::string_view button);
    void Unload() noexcept { loaded_ = false; }
    FormElement& Control(std::string_view name);

    Twips left_, top_, width_, height_;
    Twips screenWidth_ = 0, screenHeight_ = 0;
    std::vector<FormElement> elements_;
    bool loaded_ = false;
};

// What the control's Acerca_De does: shows the thread's About form modally
// through the control's site, which loads and centres it afresh each time, and
// returns once it has been closed.
void ShowAcercaDe(platform::Site& site);

}  // namespace tarvik::about
