#include <tarvik/platform/error.hpp>

namespace tarvik {

const char* StandardDescription(int32_t number) noexcept {
    switch (number) {
    case kInvalidProcedureCall: return "Invalid procedure call or argument";
    case kOverflow: return "Overflow";
    case kTypeMismatch: return "Type mismatch";
    case kOutOfStackSpace: return "Out of stack space";
    case kObjectVariableNotSet: return "Object variable or With block variable not set";
    case kInvalidPropertyValue: return "Invalid property value";
    case kObjectDoesNotSupport: return "Object doesn't support this property or method";
    case kWrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
    default: return "";
    }
}

Error::Error(int32_t number) : Error(number, StandardDescription(number)) {}

Error::Error(int32_t number, std::string description) : std::runtime_error(std::move(description)), number_(number) {}

void Raise(int32_t number) { throw Error(number); }

}  // namespace tarvik
