#pragma once
#include <string_view>
#include <utility>

#include <tarvik/platform/headless/headless.hpp>

namespace tarvik::headless::detail {

// A constituent is the core's model of it; the headless one counts each placement
// and refuses the by-name writes a test asked it to.
template <class Model>
class HeadlessConstituent : public Model {
public:
    template <class... ModelArgs>
    explicit HeadlessConstituent(HeadlessSite::Impl& site, ModelArgs&&... args) noexcept
        : Model(std::forward<ModelArgs>(args)...), site_(site) {}

protected:
    // Throws the error a test gave for a by-name write of this member, if any.
    void BeforeLet(std::string_view member) override;
    void OnPlaced() override;
    void OnEnabledChanged() override;

    HeadlessSite::Impl& site_;
};

// Its hooks are defined with the site (headless_site_impl.hpp), which they reach into.

}  // namespace tarvik::headless::detail
