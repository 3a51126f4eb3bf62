#include <tarvik/platform/core/element.hpp>

namespace tarvik::platform::core {

void ElementBase::SetGeometry(std::string_view name, Twips left, Twips top, Twips width, Twips height) {
    name_ = name;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

bool ElementBase::Place(std::optional<Twips> left, std::optional<Twips> top, std::optional<Twips> width,
                        std::optional<Twips> height) noexcept {
    if (left) left_ = *left;
    if (top) top_ = *top;
    const Twips w = width.value_or(width_);
    const Twips h = height.value_or(height_);
    // Compared as written: a size is "changed" only when a value differs.
    const bool changed = !SameTwips(w, width_) || !SameTwips(h, height_);
    width_ = w;
    height_ = h;
    return changed;
}

}  // namespace tarvik::platform::core
