// The rounds that apply the sites' pending changes to their views, as every
// back-end takes them from the framework core.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tarvik/platform/core/update_rounds.hpp>

namespace tarvik::platform::core {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A site whose apply is logged and may do more (change a site, destroy one).
struct FakeSite {
    FakeSite(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void ApplyUpdates() noexcept {
        log.push_back(name);
        if (onApply) onApply();
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onApply;
    PendingUpdates updates{*this};
};

TEST(UpdateRounds, ChangesWaitForTheOutermostScopeAndApplyOnce) {
    std::vector<std::string> log;
    FakeSite site("site", log);
    {
        const UpdateScope outer;
        {
            const UpdateScope inner;
            EXPECT_TRUE(InUpdateScope());
            site.updates.Changed();
            site.updates.Changed();
        }
        EXPECT_THAT(log, IsEmpty());
    }
    EXPECT_THAT(log, ElementsAre("site"));
    EXPECT_FALSE(InUpdateScope());
    // Outside any scope a change shows at once.
    site.updates.Changed();
    EXPECT_THAT(log, ElementsAre("site", "site"));
}

// What an apply changes (a view's notification reaching the models) is applied by
// the next round; a site that keeps changing is applied for the bound's rounds, and
// what is then still pending waits for the next apply.
TEST(UpdateRounds, WhatAnApplyChangesIsAppliedByTheNextRoundWithinTheBound) {
    std::vector<std::string> log;
    FakeSite other("other", log);
    FakeSite site("site", log);
    site.onApply = [&] { other.updates.Changed(); };
    site.updates.Changed();
    EXPECT_THAT(log, ElementsAre("site", "other"));

    log.clear();
    site.onApply = [&] { site.updates.Changed(); };
    site.updates.Changed();
    EXPECT_EQ(log.size(), static_cast<size_t>(kMaxUpdateRounds));
    site.onApply = nullptr;
    ApplyPendingUpdates();
    EXPECT_EQ(log.size(), static_cast<size_t>(kMaxUpdateRounds) + 1);
}

// A site's apply may destroy another site (a handler that closes a form): the one
// destroyed is unlisted wherever it waits, and never applied.
TEST(UpdateRounds, ASiteDestroyedByAnotherSitesApplyIsNotApplied) {
    enum class Where { LaterInTheRound, InTheNextRound };
    for (const Where where : {Where::LaterInTheRound, Where::InTheNextRound}) {
        std::vector<std::string> log;
        auto victim = std::make_unique<FakeSite>("victim", log);
        FakeSite killer("killer", log);
        killer.onApply = [&] {
            if (where == Where::InTheNextRound) victim->updates.Changed();
            victim.reset();
        };
        {
            const UpdateScope scope;
            // Listed first, applied last: the most recent change is at the head of the round.
            if (where == Where::LaterInTheRound) victim->updates.Changed();
            killer.updates.Changed();
        }
        EXPECT_THAT(log, ElementsAre("killer")) << static_cast<int>(where);
        EXPECT_EQ(victim, nullptr);
    }
}

std::vector<std::string>* roundEndLog = nullptr;
int roundEndAgain = 0;
void LogRoundEnd() noexcept {
    roundEndLog->push_back("end");
    if (roundEndAgain > 0) {
        --roundEndAgain;
        AtRoundEnd(&LogRoundEnd);
    }
}

// The back-end's own work (its batched moves) ends each round: after the sites, once,
// and it starts a round with no site pending; asked for again as it runs, it ends the next.
TEST(UpdateRounds, RoundEndWorkRunsAfterTheSitesAndStartsARoundOfItsOwn) {
    std::vector<std::string> log;
    roundEndLog = &log;
    FakeSite site("site", log);
    {
        const UpdateScope scope;
        AtRoundEnd(&LogRoundEnd);
        AtRoundEnd(&LogRoundEnd);
        site.updates.Changed();
    }
    EXPECT_THAT(log, ElementsAre("site", "end"));

    log.clear();
    roundEndAgain = 1;
    {
        const UpdateScope scope;
        AtRoundEnd(&LogRoundEnd);
    }
    EXPECT_THAT(log, ElementsAre("end", "end"));
    roundEndLog = nullptr;
}

// Before a modal loop what is pending is applied inside the scope; an apply asked for
// while the rounds run (a view's message during a move) does not start them again.
TEST(UpdateRounds, ApplyingNowInsideAScopeRunsOnceAndDoesNotReenter) {
    std::vector<std::string> log;
    FakeSite site("site", log);
    site.onApply = [&] { ApplyPendingUpdates(); };
    const UpdateScope scope;
    site.updates.Changed();
    ApplyPendingUpdates();
    EXPECT_THAT(log, ElementsAre("site"));
    EXPECT_TRUE(InUpdateScope());
}

}  // namespace
}  // namespace tarvik::platform::core
