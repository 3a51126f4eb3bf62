#pragma once
// What every constituent shares in every framework: its name, its geometry in
// twips as written, its enabled state and font, and its members by name. The
// back-ends add what they do when these change.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <tarvik/platform/constituent_members.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/font.hpp>
#include <tarvik/platform/framework.hpp>

namespace tarvik::platform::core {

// Two lengths are the same size when equal, and a host's NaN is the same as NaN:
// otherwise every write of it would count as a change and the resize exchange
// between the frame and the surface would never end.
inline bool SameTwips(Twips a, Twips b) noexcept { return a == b || (a != a && b != b); }

class ElementBase {
public:
protected:
    void SetGeometry(std::string_view name, Twips left, Twips top, Twips width, Twips height);
    // Changes only the values given; returns whether the size changed. The values come
    // by reference: an optional passed by value is put together in memory and read back
    // whole, which stalls every one of a layout's moves.
    bool Place(const std::optional<Twips>& left, const std::optional<Twips>& top, const std::optional<Twips>& width,
               const std::optional<Twips>& height) noexcept {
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

    std::string name_;
    Twips left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true;
    FontRef font_;
};

// The by-name entry points look a member up once and dispatch on it.
template <class Interface>
class Element : public Interface, public ElementBase {
public:
    std::string_view Name() const override { return name_; }
    Twips Left() const override { return left_; }
    Twips Top() const override { return top_; }
    Twips Width() const override { return width_; }
    Twips Height() const override { return height_; }
    void SetWidth(Twips w) override { Resize(std::nullopt, std::nullopt, w, std::nullopt); }
    void SetHeight(Twips h) override { Resize(std::nullopt, std::nullopt, std::nullopt, h); }
    void Move(Twips left, std::optional<Twips> top, std::optional<Twips> width, std::optional<Twips> height) override {
        Resize(left, top, width, height);
    }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override {
        enabled_ = enabled;
        OnEnabledChanged();
    }

    Variant Get(std::string_view member) override { return GetMember(RequireMember(member, Supported())); }
    void Let(std::string_view member, const Variant& value) override {
        BeforeLet(member);
        LetMember(RequireMember(member, Supported()), value);
    }
    Variant Call(std::string_view member, std::span<const Variant> args) override {
        const Member m = RequireMember(member, Supported());
        if (auto result = CallCommon(*this, m, args)) return *std::move(result);
        if (auto result = CallMember(m, args)) return *std::move(result);
        if (!args.empty()) Raise(kInvalidProcedureCall);
        return GetMember(m);
    }

protected:
    virtual uint32_t Supported() const noexcept = 0;
    virtual Variant GetMember(Member m) = 0;
    virtual void LetMember(Member m, const Variant& value) = 0;
    virtual std::optional<Variant> CallMember(Member, std::span<const Variant>) { return std::nullopt; }
    // What GetMember and LetMember do with a member that is not the kind's own:
    // one every constituent shares, or error 438.
    Variant GetSharedMember(Member m) const {
        if (auto v = GetCommon(*this, m)) return *std::move(v);
        Raise(kObjectDoesNotSupport);
    }
    void LetSharedMember(Member m, const Variant& value) {
        if (!LetCommon(*this, m, value)) Raise(kObjectDoesNotSupport);
    }
    // Back-end hooks: a by-name write is about to run; the element was placed
    // (whether or not anything changed); its size changed; its enabled state was set.
    virtual void BeforeLet(std::string_view) {}
    virtual void OnPlaced() {}
    virtual void OnSizeChanged() {}
    virtual void OnEnabledChanged() {}

private:
    void Resize(const std::optional<Twips>& left, const std::optional<Twips>& top, const std::optional<Twips>& width,
                const std::optional<Twips>& height) {
        const bool sized = Place(left, top, width, height);
        OnPlaced();
        if (sized) OnSizeChanged();
    }
};

}  // namespace tarvik::platform::core
