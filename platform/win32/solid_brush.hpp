#pragma once
#include <windows.h>

#include <optional>

#include <tarvik/platform/framework.hpp>

namespace tarvik::win32::detail {

using platform::Colour;

// A GDI brush of one colour, remade when the colour changes.
class SolidBrush {
public:
    SolidBrush() = default;
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    ~SolidBrush() { Reset(); }
    HBRUSH For(Colour colour);

private:
    void Reset() noexcept;
    HBRUSH brush_ = nullptr;
    std::optional<Colour> colour_;
};

}  // namespace tarvik::win32::detail
