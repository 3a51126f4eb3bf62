#pragma once
// What one site holds: its handlers, its constituents, its sinks, the test hooks and
// its container objects.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tarvik/platform/error.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/headless/headless.hpp>
#include "headless_constituent.hpp"
#include "headless_container.hpp"
#include "headless_extender.hpp"
#include "headless_form_impl.hpp"
#include "headless_label.hpp"
#include "headless_picture_box.hpp"
#include "headless_site_handlers.hpp"
#include "headless_surface.hpp"
#include "headless_text_box.hpp"

namespace tarvik::headless {

namespace detail {

// A by-name write a test asked the site to refuse.
struct Refusal {
    std::string constituent;
    std::string member;
    Error error;
};

}  // namespace detail

// Everything one site holds.
struct HeadlessSite::Impl {
    Impl(HeadlessForm& form, HeadlessSite& self, std::string name);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    HeadlessForm::Impl& Form() noexcept { return form.impl(); }  // inline: every move counts itself through it
    Observer& Watcher() noexcept;

    detail::HeadlessTextBox& Box(platform::Box box) noexcept;
    bool AcceptsKeys(std::optional<platform::Box> box) const noexcept;
    const detail::Refusal* RefusalFor(std::string_view constituent, std::string_view member) const noexcept;

    HeadlessForm& form;
    HeadlessSite& self;
    std::string name;
    detail::SiteHandlers handlers{*this};
    detail::HeadlessSurface surface{*this, handlers};
    detail::HeadlessPictureBox picture1{*this, handlers};
    detail::HeadlessTextBox text1{*this, platform::Box::Text1};
    detail::HeadlessTextBox text2{*this, platform::Box::Text2};
    detail::HeadlessTextBox text3{*this, platform::Box::Text3};
    detail::HeadlessLabel label1{*this};
    detail::HeadlessLabel label2{*this};
    const std::array<platform::Constituent*, 6> controls{&picture1, &text1, &text2, &text3, &label1, &label2};
    std::vector<std::shared_ptr<EventSink>> sinks;
    std::vector<detail::Refusal> refusals;
    std::optional<Error> brokenExtender;
    detail::ContainerObject parent{*this};
    std::shared_ptr<detail::ExtenderObject> extender;
};

namespace detail {

// The constituents' hooks, defined where the site is complete: every move passes through them.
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

}  // namespace detail

}  // namespace tarvik::headless
