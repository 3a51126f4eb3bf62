#include <tarvik/platform/framework.hpp>

namespace tarvik::platform {

std::string HandlerName(Box box, std::string_view event) {
    std::string name;
    switch (box) {
    case Box::Text1: name = "Text1"; break;
    case Box::Text2: name = "Text2"; break;
    case Box::Text3: name = "Text3"; break;
    }
    name += '_';
    name += event;
    return name;
}

}  // namespace tarvik::platform
