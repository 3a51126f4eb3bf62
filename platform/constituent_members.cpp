/*
 * Maps the member names a control's code uses to Member values, and carries out the members that
 * constituents share. A name goes through FindMember, or through RequireMember when an unsupported
 * one must raise an error. The resulting Member is then passed to GetCommon, LetCommon or
 * CallCommon, which answer with nullopt or false when the member is not theirs, leaving it to the
 * caller. Values arrive as variants and are converted before the constituent is touched.
 */
#include <tarvik/platform/constituent_members.hpp>

#include <array>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>

namespace tarvik::platform {
namespace {

struct MemberName {
    std::string_view name;
    Member member;
};

// Keep the size equal to the number of rows. With fewer rows the spare entries get an empty name,
// and FindMember would then match an empty text.
constexpr std::array<MemberName, 19> kMembers{{
    {"Text", Member::Text},
    {"Caption", Member::Caption},
    {"SelStart", Member::SelStart},
    {"SelLength", Member::SelLength},
    {"Locked", Member::Locked},
    {"BackColor", Member::BackColor},
    {"ForeColor", Member::ForeColor},
    {"Font", Member::Font},
    {"BorderStyle", Member::BorderStyle},
    {"Width", Member::Width},
    {"Height", Member::Height},
    {"Left", Member::Left},
    {"Top", Member::Top},
    {"Enabled", Member::Enabled},
    {"Name", Member::Name},
    {"ScaleWidth", Member::ScaleWidth},
    {"ScaleHeight", Member::ScaleHeight},
    {"Move", Member::Move},
    {"SetFocus", Member::SetFocus},
}};

// An argument past the end of the list and one passed as missing both mean "not given".
std::optional<Twips> OptionalTwips(std::span<const Variant> args, std::size_t i) {
    if (i >= args.size() || args[i].IsMissing()) return std::nullopt;
    return conv::ToSingle(args[i]);
}

}  // namespace

std::optional<Member> FindMember(std::string_view name) noexcept {
    for (const auto& entry : kMembers) {
        if (entry.name.size() == name.size() && conv::NamesEqual(entry.name, name)) return entry.member;
    }
    return std::nullopt;
}

Member RequireMember(std::string_view name, uint32_t supported) {
    const auto m = FindMember(name);
    // An unknown name and a known one outside the supported mask raise the same error.
    if (!m || (supported & Bit(*m)) == 0) Raise(kObjectDoesNotSupport);
    return *m;
}

std::optional<Variant> GetCommon(const Constituent& c, Member m) {
    switch (m) {
    case Member::Width: return Variant(c.Width());
    case Member::Height: return Variant(c.Height());
    case Member::Left: return Variant(c.Left());
    case Member::Top: return Variant(c.Top());
    case Member::Enabled: return Variant(c.Enabled());
    case Member::Name: return Variant(c.Name());
    default: return std::nullopt;
    }
}

bool LetCommon(Constituent& c, Member m, const Variant& value) {
    switch (m) {
    case Member::Width: c.SetWidth(conv::ToSingle(value)); return true;
    case Member::Height: c.SetHeight(conv::ToSingle(value)); return true;
    case Member::Left: c.Move(conv::ToSingle(value)); return true;
    // Move takes the left edge first, so the current one is passed back to change only the top.
    case Member::Top: c.Move(c.Left(), conv::ToSingle(value)); return true;
    case Member::Enabled: c.SetEnabled(conv::ToBoolean(value) != kFalse); return true;
    default: return false;
    }
}

std::optional<Variant> CallCommon(Constituent& c, Member m, std::span<const Variant> args) {
    if (m != Member::Move) return std::nullopt;
    if (args.empty() || args.size() > 4 || args[0].IsMissing()) Raise(kInvalidProcedureCall);
    // All the arguments are converted before Move is entered, so a bad height raises its error
    // with the constituent still in its old place.
    c.Move(conv::ToSingle(args[0]), OptionalTwips(args, 1), OptionalTwips(args, 2), OptionalTwips(args, 3));
    // An empty variant, unlike nullopt, tells the caller that the call was handled.
    return Variant();
}

FontRef FontArgument(const Variant& value) {
    if (const ObjectRef* object = value.object()) {
        // The cast yields null for a null reference as well as for an object that is no font; both
        // end in the type mismatch.
        if (auto font = std::dynamic_pointer_cast<tarvik::Font>(*object)) return font;
    }
    Raise(kTypeMismatch);
}

}  // namespace tarvik::platform
