#pragma once
// What every back-end's site does with its models alike. `Models` is the site's
// private part: the core's models as `surface`, `picture1`, `text1` to `text3`,
// `label1` and `label2`, and its `platform::core::HandlerRunner` as `handlers`.
#include <optional>

#include <tarvik/platform/core/surface_model.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// The models made from the control's design, the surface first (its font is every
// constituent's), and the control's handlers bound to the site's runner. Once only.
template <class Models>
void BuildModels(Models& s, const ControlDesign& design, ControlHandlers& handlers) {
    if (s.handlers.Handlers()) Raise(kInvalidProcedureCall);
    s.surface.Build(design);
    const FontRef font = s.surface.Font();
    s.picture1.Build(design.picture1, font);
    s.text1.Build(design.text1, font);
    s.text2.Build(design.text2, font);
    s.text3.Build(design.text3, font);
    s.label1.Build(design.label1, font);
    s.label2.Build(design.label2, font);
    s.handlers.Bind(handlers);
}

// Whether the control takes keys with the focus on `box` (none: its surface).
template <class Models>
bool AcceptsKeys(const Models& s, std::optional<Box> box) noexcept {
    const auto* target = !box ? nullptr : *box == Box::Text1 ? &s.text1 : *box == Box::Text2 ? &s.text2 : &s.text3;
    return AcceptsKeys(s.surface, s.picture1, target);
}

}  // namespace tarvik::platform::core
