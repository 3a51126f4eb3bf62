#include <tarvik/platform/core/element.hpp>

namespace tarvik::platform::core {

void ElementBase::SetGeometry(std::string_view name, Twips left, Twips top, Twips width, Twips height) {
    name_ = name;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

}  // namespace tarvik::platform::core
