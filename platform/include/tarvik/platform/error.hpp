#pragma once
// The one error type of the platform: a number and an English description,
// as the framework reports them to a caller of a property or method.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tarvik {

enum ErrorNumber : int32_t {
    kInvalidProcedureCall = 5,
    kOverflow = 6,
    kTypeMismatch = 13,
    kOutOfStackSpace = 28,
    kObjectVariableNotSet = 91,
    kInvalidPropertyValue = 380,
    kObjectDoesNotSupport = 438,
    kWrongArgumentCount = 450,
};

// The framework's own description for a number; empty for numbers it does not know.
const char* StandardDescription(int32_t number) noexcept;

class Error : public std::runtime_error {
public:
    explicit Error(int32_t number);
    Error(int32_t number, std::string description);

    int32_t Number() const noexcept { return number_; }
    const char* Description() const noexcept { return what(); }

private:
    int32_t number_;
};

[[noreturn]] void Raise(int32_t number);

}  // namespace tarvik
