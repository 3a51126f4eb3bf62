#pragma once
// The text box as every back-end holds it: its text, caret and selection in
// characters, length limit, lock, colours and font, its members by name, and
// the rules of change and of typing. A back-end with a view mirrors the model
// into it through the hooks; one without is the model alone.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <tarvik/platform/constituent_members.hpp>
#include <tarvik/platform/core/element.hpp>
#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/system_colours.hpp>
#include <tarvik/platform/utf8.hpp>

namespace tarvik::platform::core {

// A selection in characters; an empty one is the caret.
struct Selection {
    int32_t start = 0;
    int32_t length = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

class TextBoxModel : public Element<TextBox> {
public:
    TextBoxModel(HandlerRunner& handlers, Box box) noexcept : handlers_(handlers), box_(box) {}
    void Build(const TextBoxDesign& design, FontRef font);

    std::string_view TypeName() const override { return "TextBox"; }
    Variant DefaultValue() override { return Variant(text_); }

    const std::string& Text() const override { return text_; }
    // The same text again is no change at all: the caret, the selection and the
    // change handler are left alone. Otherwise the caret goes to the start, then Change runs.
    void SetText(std::string_view text) override;
    int32_t SelStart() const override { return CurrentSelection().start; }
    void SetSelStart(int32_t start) override;
    int32_t SelLength() const override { return CurrentSelection().length; }
    void SetSelLength(int32_t length) override;
    bool Locked() const override { return locked_; }
    void SetLocked(bool locked) override;
    Colour BackColor() const override { return backColor_; }
    void SetBackColor(Colour c) override;
    Colour ForeColor() const noexcept { return foreColor_; }
    // The most characters the user may type into the box; 0: no limit.
    int32_t MaxLength() const noexcept { return maxLength_; }

    Box Which() const noexcept { return box_; }

    // A single-line box takes no control character but Backspace.
    static bool TakesCharacter(int16_t keyAscii) noexcept;
    // Whether one character typed over the selection stays within the length limit.
    bool HasRoomToType() const {
        return maxLength_ <= 0 || utf8::CharCount(text_) - CurrentSelection().length + 1 <= maxLength_;
    }

protected:
    Selection CurrentSelection() const {
        if (!selectionKnown_) return ReadSelection();
        return selection_;
    }
    // The program's (or the user's, in memory) selection: the model's from now on.
    void Select(Selection selection);
    // The view moved the selection itself: it is asked for it until it is known again.
    void ForgetSelection() const noexcept { selectionKnown_ = false; }
    bool SelectionKnown() const noexcept { return selectionKnown_; }
    void KnowSelection(Selection selection) const noexcept {
        selection_ = selection;
        selectionKnown_ = true;
    }
    // The user changed the text (typed, deleted, pasted): a change runs the box's Change.
    void Edited(std::string&& text);

    uint32_t Supported() const noexcept override;
    Variant GetMember(Member m) override;
    void LetMember(Member m, const Variant& value) override;
    std::optional<Variant> CallMember(Member m, std::span<const Variant> args) override;

    // Back-end hooks: a write of the text by program (the same text included); the
    // text, the selection, the lock, the colours or the font the view shows changed.
    virtual void OnTextWritten() {}
    virtual void ShowText() {}
    virtual void ShowSelection() {}
    virtual void ShowLocked() {}
    virtual void ShowColours() {}
    virtual void ShowFont() {}
    // The selection as the view has it, once the view moved it itself.
    virtual Selection ReadSelection() const { return selection_; }

private:
    void RunChange();

    HandlerRunner& handlers_;
    Box box_;
    std::string text_;
    int32_t maxLength_ = 0;
    bool locked_ = false;
    Colour backColor_ = kWindowBackground;
    Colour foreColor_ = kWindowText;
    mutable Selection selection_;
    mutable bool selectionKnown_ = true;
};

}  // namespace tarvik::platform::core
