#pragma once
// The headless framework's inner classes: the constituents, the surface, the
// container objects and the state of a site and of the form. Only the
// headless sources include this.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tarvik/platform/constituent_members.hpp>
#include <tarvik/platform/core/barrier.hpp>
#include <tarvik/platform/core/element.hpp>
#include <tarvik/platform/core/focus_machine.hpp>
#include <tarvik/platform/core/handler_names.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/platform/system_colours.hpp>
#include <tarvik/platform/utf8.hpp>

namespace tarvik::headless::detail {

using platform::Colour;
using platform::kButtonText;
using platform::kWindowBackground;
using platform::kWindowText;

inline constexpr Twips kSurfaceBorder = 30;

// Positions in boxes count characters; texts are stored as UTF-8.
using utf8::AppendUtf8;
using utf8::ByteOffset;
using utf8::CharCount;
using utf8::NextCodePoint;

using platform::core::SameTwips;

// ---- Text metrics (text_metrics.cpp)
Twips TextWidth(const FontDescription& font, std::string_view text) noexcept;

// ---- Members reached by name (<tarvik/platform/constituent_members.hpp>)
using platform::Bit;
using platform::CallCommon;
using platform::FindMember;
using platform::FontArgument;
using platform::GetCommon;
using platform::kGeometryMembers;
using platform::LetCommon;
using platform::Member;
using platform::RequireMember;

struct Refusal {
    std::string constituent;
    std::string member;
    Error error;
};

class SiteState;

// What the three kinds of constituent share is the core's element; the headless
// one counts each placement and refuses the by-name writes a test asked it to.
template <class Interface>
class Element : public platform::core::Element<Interface> {
public:
    explicit Element(SiteState& site) noexcept : site_(site) {}

protected:
    // Throws the error a test gave for a by-name write of this member, if any.
    void BeforeLet(std::string_view member) override;
    void OnPlaced() override;
    void OnEnabledChanged() override;

    SiteState& site_;
};

class HeadlessTextBox final : public Element<platform::TextBox> {
public:
    HeadlessTextBox(SiteState& site, Box box) : Element(site), box_(box) {}
    void Build(const platform::TextBoxDesign& design, FontRef font);

    std::string_view TypeName() const override { return "TextBox"; }
    Variant DefaultValue() override { return Variant(text_); }

    const std::string& Text() const override { return text_; }
    void SetText(std::string_view text) override;
    int32_t SelStart() const override { return selStart_; }
    void SetSelStart(int32_t start) override;
    int32_t SelLength() const override { return selLength_; }
    void SetSelLength(int32_t length) override;
    bool Locked() const override { return locked_; }
    void SetLocked(bool locked) override { locked_ = locked; }
    Colour BackColor() const override { return backColor_; }
    void SetBackColor(Colour c) override { backColor_ = c; }
    void SetFocus() override;

    Box Which() const noexcept { return box_; }
    // The user's actions on the box (headless_text_box.cpp).
    void Select(int32_t start, int32_t length) noexcept;
    void TypeChar(int16_t keyAscii);
    void KeyDownDefault(int16_t keyCode);

protected:
    uint32_t Supported() const noexcept override;
    Variant GetMember(Member m) override;
    void LetMember(Member m, const Variant& value) override;
    std::optional<Variant> CallMember(Member m, std::span<const Variant> args) override;

private:
    // Deletes `count` characters from `from`, inserts `insert` there and puts the caret after it.
    void Edit(int32_t from, int32_t count, std::string_view insert);
    void RunChange();

    Box box_;
    std::string text_;
    int32_t selStart_ = 0, selLength_ = 0;
    int32_t maxLength_ = 0;
    bool locked_ = false;
    Colour backColor_ = kWindowBackground;
    Colour foreColor_ = kWindowText;
};

class HeadlessLabel final : public Element<platform::Label> {
public:
    using Element::Element;
    void Build(const platform::LabelDesign& design, FontRef font);

    std::string_view TypeName() const override { return "Label"; }
    Variant DefaultValue() override { return Variant(caption_); }
    const std::string& Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override;

protected:
    uint32_t Supported() const noexcept override;
    Variant GetMember(Member m) override;
    void LetMember(Member m, const Variant& value) override;

private:
    void FitCaption() noexcept;

    std::string caption_;
    bool autoSize_ = false;
    Colour foreColor_ = kButtonText;
};

class HeadlessPictureBox final : public Element<platform::PictureBox> {
public:
    using Element::Element;
    void Build(const platform::PictureBoxDesign& design, FontRef font);

    std::string_view TypeName() const override { return "PictureBox"; }
    // The frame's border is drawn inside it and takes no room.
    Twips ScaleWidth() const override { return width_; }
    Twips ScaleHeight() const override { return height_; }
    int32_t BorderStyle() const override { return borderStyle_; }
    void SetBorderStyle(int32_t style) override { borderStyle_ = style; }
    Colour BackColor() const override { return backColor_; }
    void SetBackColor(Colour c) override { backColor_ = c; }

protected:
    uint32_t Supported() const noexcept override;
    Variant GetMember(Member m) override;
    void LetMember(Member m, const Variant& value) override;
    void OnSizeChanged() override;

private:
    int32_t borderStyle_ = 0;
    Colour backColor_ = kWindowBackground;
    Colour foreColor_ = kWindowText;
};

class HeadlessSurface final : public platform::Surface {
public:
    explicit HeadlessSurface(SiteState& site) : site_(site), font_(MakeFont()) {}
    void Build(const platform::ControlDesign& design);

    Twips Width() const override { return width_; }
    Twips Height() const override { return height_; }
    Twips ScaleWidth() const override { return width_ - 2 * Inset(); }
    Twips ScaleHeight() const override { return height_ - 2 * Inset(); }
    void Size(Twips width, Twips height) override;
    Twips TextWidth(std::string_view text) override;
    int32_t BorderStyle() const override { return borderStyle_; }
    void SetBorderStyle(int32_t style) override { borderStyle_ = style; }
    Colour BackColor() const override { return backColor_; }
    void SetBackColor(Colour c) override { backColor_ = c; }
    FontRef Font() const override { return font_; }
    void SetFont(FontRef font) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    void PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                   const Variant& defaultMenu) override;
    platform::Constituent* ActiveControl() override;
    Object& Parent() override;
    std::span<platform::Constituent* const> Controls() override;

private:
    Twips Inset() const noexcept { return borderStyle_ != 0 ? kSurfaceBorder : 0; }

    SiteState& site_;
    Twips width_ = 0, height_ = 0;
    int32_t borderStyle_ = 0;
    Colour backColor_ = 0;
    FontRef font_;
    bool enabled_ = true;
};

// The form as the control's container: its "Controls" by name gives an extender.
class ContainerObject final : public Object {
public:
    explicit ContainerObject(SiteState& site) : site_(site) {}
    std::string_view TypeName() const override { return "Form"; }
    Variant Call(std::string_view member, std::span<const Variant> args) override;

private:
    SiteState& site_;
};

class DataBindingObject final : public Object {
public:
    explicit DataBindingObject(SiteState& site) : site_(&site) {}
    std::string_view TypeName() const override { return "DataBinding"; }
    Variant Get(std::string_view member) override;
    void Let(std::string_view member, const Variant& value) override;
    void Detach() noexcept { site_ = nullptr; }

private:
    SiteState& Site() const;

    SiteState* site_;  // null once the site is gone
    bool dataChanged_ = false;
};

// The container's wrapper around one control: its name and its one data binding.
class ExtenderObject final : public Object {
public:
    explicit ExtenderObject(SiteState& site) : site_(&site), binding_(std::make_shared<DataBindingObject>(site)) {}
    std::string_view TypeName() const override { return "Extender"; }
    Variant Get(std::string_view member) override;
    Variant Call(std::string_view member, std::span<const Variant> args) override;
    void Detach() noexcept;

private:
    SiteState& Site() const;

    SiteState* site_;  // null once the site is gone
    std::shared_ptr<DataBindingObject> binding_;
};

using platform::core::BoxEvent;
using platform::core::BoxHandlerName;

class FormState;

// A name folded so that two names NamesEqual compares equal fold to the same text.
std::string FoldedName(std::string_view name);

// Everything one site holds; HeadlessSite::Impl is this.
class SiteState {
public:
    SiteState(HeadlessForm& form, HeadlessSite& self, std::string name);
    ~SiteState();
    SiteState(const SiteState&) = delete;
    SiteState& operator=(const SiteState&) = delete;

    FormState& Form() noexcept;
    Observer& Watcher() noexcept;

    // Runs one of the control's handlers behind the framework's barrier.
    template <class F>
    void Run(std::string_view handler, F&& call);
    // Run as the core's routines take it.
    auto Runner() noexcept {
        return [this](std::string_view handler, auto&& call) { Run(handler, call); };
    }

    HeadlessTextBox& Box(platform::Box box) noexcept;
    bool AcceptsKeys(std::optional<platform::Box> box) const noexcept;
    const Refusal* RefusalFor(std::string_view constituent, std::string_view member) const noexcept;

    HeadlessForm& form;
    HeadlessSite& self;
    std::string name;
    platform::ControlHandlers* handlers = nullptr;
    HeadlessSurface surface{*this};
    HeadlessPictureBox picture1{*this};
    HeadlessTextBox text1{*this, platform::Box::Text1};
    HeadlessTextBox text2{*this, platform::Box::Text2};
    HeadlessTextBox text3{*this, platform::Box::Text3};
    HeadlessLabel label1{*this};
    HeadlessLabel label2{*this};
    const std::array<platform::Constituent*, 6> controls{&picture1, &text1, &text2, &text3, &label1, &label2};
    std::vector<std::shared_ptr<EventSink>> sinks;
    std::vector<Refusal> refusals;
    std::optional<Error> brokenExtender;
    ContainerObject parent{*this};
    std::shared_ptr<ExtenderObject> extender;
};

class FormState {
public:
    explicit FormState(Observer* observer) : observer_(observer) {}

    Observer& Watcher() noexcept { return observer_ ? *observer_ : defaultObserver_; }
    void SetObserver(Observer* observer) noexcept { observer_ = observer; }

    // Focus moves across the form's controls, by the core's focus machine.
    void MoveFocus(FocusPlace target) { focusMachine_.MoveTo(target); }

    // The focus machine's peer: the handlers a move raises, on the site of the place.
    static HeadlessSite* ControlOf(const FocusPlace& place) noexcept { return place.site; }
    static bool TakesFocus(const FocusPlace& place) noexcept;
    // A constituent of `site` was disabled: a focus there that it no longer takes
    // leaves the control, as a window system takes it from a disabled window.
    void FocusRefusedIn(SiteState& site);
    void LostFocus(const FocusPlace& place);
    void GotFocus(const FocusPlace& place);
    void FocusLeft() noexcept {}
    void FocusEntered() noexcept {}
    void MoveReplaced() noexcept {}

    // The barrier around every handler call, one for the whole form: errors that
    // leave a handler are reported and swallowed; nesting beyond the bound is refused.
    template <class F>
    void Run(SiteState& site, std::string_view handler, F&& call) {
        barrier.Run(site.handlers, handler, std::forward<F>(call),
                    [&](std::string_view name, const Error& error) { Report(site, name, error); });
    }

    // Counts a resize notification and how deep such notifications nest.
    struct ResizeScope {
        explicit ResizeScope(FrameworkCounters& c) noexcept : counters(c) {
            ++counters.resizes;
            if (++counters.resizeNesting > counters.deepestResizeNesting)
                counters.deepestResizeNesting = counters.resizeNesting;
        }
        ~ResizeScope() { --counters.resizeNesting; }
        ResizeScope(const ResizeScope&) = delete;
        ResizeScope& operator=(const ResizeScope&) = delete;
        FrameworkCounters& counters;
    };

    bool userMode = true;
    FontDescription ambientFont;
    std::vector<std::unique_ptr<HeadlessSite>> owned;
    std::vector<HeadlessSite*> sites;
    // The sites by their names folded as NamesEqual compares them: every run-mode Text
    // read looks its control up by name, so a form of many controls must not scan.
    std::unordered_map<std::string, HeadlessSite*> sitesByName;
    FocusPlace focus;
    platform::core::Barrier barrier;
    FrameworkCounters counters;

private:
    void Report(SiteState& site, std::string_view handler, const Error& error);

    Observer defaultObserver_;
    Observer* observer_;
    platform::core::FocusMachine<FocusPlace, FormState> focusMachine_{focus, *this};
};

template <class F>
void SiteState::Run(std::string_view handler, F&& call) {
    Form().Run(*this, handler, std::forward<F>(call));
}

// Defined here, where the site is complete: every move passes through them.
template <class Interface>
void Element<Interface>::BeforeLet(std::string_view member) {
    if (site_.refusals.empty()) return;
    if (const Refusal* refusal = site_.RefusalFor(this->name_, member)) throw refusal->error;
}

template <class Interface>
void Element<Interface>::OnPlaced() {
    ++site_.Form().counters.moves;
}

template <class Interface>
void Element<Interface>::OnEnabledChanged() {
    if (!this->enabled_) site_.Form().FocusRefusedIn(site_);
}

}  // namespace tarvik::headless::detail

namespace tarvik::headless {
struct HeadlessSite::Impl : detail::SiteState {
    using SiteState::SiteState;
};
struct HeadlessForm::Impl : detail::FormState {
    using FormState::FormState;
};
}  // namespace tarvik::headless

namespace tarvik::headless::detail {
// Inline: every move counts itself through it.
inline FormState& SiteState::Form() noexcept { return form.impl(); }
}  // namespace tarvik::headless::detail
