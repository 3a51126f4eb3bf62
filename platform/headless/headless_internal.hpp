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
#include <tarvik/platform/core/focus_machine.hpp>
#include <tarvik/platform/core/handler_names.hpp>
#include <tarvik/platform/core/handler_runner.hpp>
#include <tarvik/platform/core/label_model.hpp>
#include <tarvik/platform/core/picture_box_model.hpp>
#include <tarvik/platform/core/surface_model.hpp>
#include <tarvik/platform/core/text_box_model.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include <tarvik/platform/system_colours.hpp>
#include <tarvik/platform/utf8.hpp>

namespace tarvik::headless::detail {

using platform::Colour;

inline constexpr Twips kSurfaceBorder = 30;

// Positions in boxes count characters; texts are stored as UTF-8.
using utf8::AppendUtf8;
using utf8::ByteOffset;
using utf8::CharCount;
using utf8::NextCodePoint;

// ---- Text metrics (text_metrics.cpp)
Twips TextWidth(const FontDescription& font, std::string_view text) noexcept;

struct Refusal {
    std::string constituent;
    std::string member;
    Error error;
};

class SiteState;

// The control's handlers, each error that leaves one reported to the form's observer.
class SiteHandlers final : public platform::core::HandlerRunner {
public:
    explicit SiteHandlers(SiteState& site) noexcept : site_(site) {}

private:
    void Unhandled(std::string_view handler, const Error& error) override;
    SiteState& site_;
};

// A constituent is the core's model of it; the headless one counts each placement
// and refuses the by-name writes a test asked it to.
template <class Model>
class HeadlessConstituent : public Model {
public:
    template <class... ModelArgs>
    explicit HeadlessConstituent(SiteState& site, ModelArgs&&... args) noexcept
        : Model(std::forward<ModelArgs>(args)...), site_(site) {}

protected:
    // Throws the error a test gave for a by-name write of this member, if any.
    void BeforeLet(std::string_view member) override;
    void OnPlaced() override;
    void OnEnabledChanged() override;

    SiteState& site_;
};

class HeadlessTextBox final : public HeadlessConstituent<platform::core::TextBoxModel> {
public:
    HeadlessTextBox(SiteState& site, Box box);

    void SetFocus() override;

    // The user's actions on the box, edited in memory (headless_text_box.cpp).
    void Select(int32_t start, int32_t length);
    void TypeChar(int16_t keyAscii);
    void KeyDownDefault(int16_t keyCode);

protected:
    void OnTextWritten() override;

private:
    // Deletes `count` characters from `from`, inserts `insert` there and puts the caret after it.
    void Edit(int32_t from, int32_t count, std::string_view insert);
};

class HeadlessLabel final : public HeadlessConstituent<platform::core::LabelModel> {
public:
    explicit HeadlessLabel(SiteState& site) noexcept : HeadlessConstituent(site) {}

protected:
    Twips MeasureCaption(const FontDescription& font, std::string_view caption) const override {
        return TextWidth(font, caption);
    }
};

class HeadlessPictureBox final : public HeadlessConstituent<platform::core::PictureBoxModel> {
public:
    HeadlessPictureBox(SiteState& site, platform::core::HandlerRunner& handlers) noexcept
        : HeadlessConstituent(site, handlers) {}

protected:
    void OnSizeChanged() override;
};

class HeadlessSurface final : public platform::core::SurfaceModel {
public:
    HeadlessSurface(SiteState& site, platform::core::HandlerRunner& handlers) : SurfaceModel(handlers), site_(site) {}

    Twips TextWidth(std::string_view text) override;
    void PopupMenu(const Variant& menu, const Variant& flags, const Variant& x, const Variant& y,
                   const Variant& defaultMenu) override;
    platform::Constituent* ActiveControl() override;
    Object& Parent() override;
    std::span<platform::Constituent* const> Controls() override;

protected:
    void RunResize() override;
    Twips BorderWidth() const noexcept override { return Inset(); }
    Twips BorderHeight() const noexcept override { return Inset(); }
    void ShowEnabled() override;

private:
    Twips Inset() const noexcept { return BorderStyle() != 0 ? kSurfaceBorder : 0; }

    SiteState& site_;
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

    HeadlessTextBox& Box(platform::Box box) noexcept;
    bool AcceptsKeys(std::optional<platform::Box> box) const noexcept;
    const Refusal* RefusalFor(std::string_view constituent, std::string_view member) const noexcept;

    HeadlessForm& form;
    HeadlessSite& self;
    std::string name;
    SiteHandlers handlers{*this};
    HeadlessSurface surface{*this, handlers};
    HeadlessPictureBox picture1{*this, handlers};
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
    FrameworkCounters counters;

private:
    Observer defaultObserver_;
    Observer* observer_;
    platform::core::FocusMachine<FocusPlace, FormState> focusMachine_{focus, *this};
};

// Defined here, where the site is complete: every move passes through them.
template <class Model>
void HeadlessConstituent<Model>::BeforeLet(std::string_view member) {
    if (site_.refusals.empty()) return;
    if (const Refusal* refusal = site_.RefusalFor(this->name_, member)) throw refusal->error;
}

template <class Model>
void HeadlessConstituent<Model>::OnPlaced() {
    ++site_.Form().counters.moves;
}

template <class Model>
void HeadlessConstituent<Model>::OnEnabledChanged() {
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
