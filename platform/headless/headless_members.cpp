// The members of the constituents as they are reached by name, and what every
// constituent shares.
#include <utility>

#include "platform/conversions.hpp"
#include "platform/headless/headless_internal.hpp"

namespace tarvik::headless::detail {
namespace {

struct MemberName {
    std::string_view name;
    Member member;
};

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

std::optional<Twips> OptionalTwips(std::span<const Variant> args, std::size_t i) {
    if (i >= args.size() || args[i].IsMissing()) return std::nullopt;
    return conv::ToSingle(args[i]);
}

}  // namespace

std::optional<Member> FindMember(std::string_view name) noexcept {
    for (const auto& entry : kMembers) {
        if (entry.name.size() == name.size() && conv::NamesEqual(entry.name, name))
            return entry.member;
    }
    return std::nullopt;
}

std::optional<Variant> GetCommon(const platform::Constituent& c, Member m) {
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

bool LetCommon(platform::Constituent& c, Member m, const Variant& value) {
    switch (m) {
    case Member::Width: c.SetWidth(conv::ToSingle(value)); return true;
    case Member::Height: c.SetHeight(conv::ToSingle(value)); return true;
    case Member::Left: c.Move(conv::ToSingle(value)); return true;
    case Member::Top: c.Move(c.Left(), conv::ToSingle(value)); return true;
    case Member::Enabled: c.SetEnabled(conv::ToBoolean(value) != kFalse); return true;
    default: return false;
    }
}

std::optional<Variant> CallCommon(platform::Constituent& c, Member m,
                                  std::span<const Variant> args) {
    if (m != Member::Move) return std::nullopt;
    if (args.empty() || args.size() > 4 || args[0].IsMissing()) Raise(kInvalidProcedureCall);
    c.Move(conv::ToSingle(args[0]), OptionalTwips(args, 1), OptionalTwips(args, 2),
           OptionalTwips(args, 3));
    return Variant();
}

FontRef FontArgument(const Variant& value) {
    if (const ObjectRef* object = value.object()) {
        if (auto font = std::dynamic_pointer_cast<tarvik::Font>(*object)) return font;
    }
    Raise(kTypeMismatch);
}

void ElementCore::SetGeometry(std::string_view name, Twips left, Twips top, Twips width,
                              Twips height) {
    name_ = name;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

bool ElementCore::Place(std::optional<Twips> left, std::optional<Twips> top,
                        std::optional<Twips> width, std::optional<Twips> height) noexcept {
    ++site_.Form().counters.moves;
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

Member ElementCore::Require(std::string_view member, uint32_t supported) const {
    const auto m = FindMember(member);
    if (!m || (supported & Bit(*m)) == 0) Raise(kObjectDoesNotSupport);
    return *m;
}

void ElementCore::CheckRefusal(std::string_view member) const {
    if (site_.refusals.empty()) return;
    if (const Refusal* refusal = site_.RefusalFor(name_, member)) throw refusal->error;
}

std::string_view BoxHandlerName(Box box, BoxEvent event) noexcept {
    static constexpr std::array<std::array<std::string_view, 4>, 3> kNames{{
        {"Text1_Change", "Text1_GotFocus", "Text1_LostFocus", "Text1_KeyDown"},
        {"Text2_Change", "Text2_GotFocus", "Text2_LostFocus", "Text2_KeyDown"},
        {"Text3_Change", "Text3_GotFocus", "Text3_LostFocus", "Text3_KeyDown"},
    }};
    return kNames[static_cast<std::size_t>(box)][static_cast<std::size_t>(event)];
}

}  // namespace tarvik::headless::detail
