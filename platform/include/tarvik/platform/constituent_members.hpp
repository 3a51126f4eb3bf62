#pragma once
// The members of constituent controls as they are reached by name, and the
// ones every constituent shares. Each back-end's constituents answer by-name
// calls through these, so both frameworks agree on names and on error 438.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>
#include <tarvik/platform/variant.hpp>

namespace tarvik::platform {

enum class Member : uint8_t {
    Text,
    Caption,
    SelStart,
    SelLength,
    Locked,
    BackColor,
    ForeColor,
    Font,
    BorderStyle,
    Width,
    Height,
    Left,
    Top,
    Enabled,
    Name,
    ScaleWidth,
    ScaleHeight,
    Move,
    SetFocus,
};
constexpr uint32_t Bit(Member m) noexcept { return 1u << static_cast<unsigned>(m); }
inline constexpr uint32_t kGeometryMembers = Bit(Member::Width) | Bit(Member::Height) | Bit(Member::Left) |
                                             Bit(Member::Top) | Bit(Member::Enabled) | Bit(Member::Name) |
                                             Bit(Member::Move);

// The member named case-insensitively; nullopt when no constituent has it.
std::optional<Member> FindMember(std::string_view name) noexcept;
// The member named, if it is among `supported`; error 438 otherwise.
Member RequireMember(std::string_view name, uint32_t supported);

// The members every constituent shares; nullopt (or false) for the others.
std::optional<Variant> GetCommon(const Constituent& c, Member m);
bool LetCommon(Constituent& c, Member m, const Variant& value);
std::optional<Variant> CallCommon(Constituent& c, Member m, std::span<const Variant> args);
// A font object assigned by name: anything but a Font is error 13.
FontRef FontArgument(const Variant& value);

}  // namespace tarvik::platform
