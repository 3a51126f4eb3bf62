// The rules both back-ends take from the framework core: the barrier's bounds
// and the geometry of constituents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <tarvik/platform/core/barrier.hpp>
#include <tarvik/platform/core/element.hpp>

namespace tarvik::platform::core {
namespace {

using ::testing::Each;
using ::testing::Eq;

// Handlers that do nothing: the barrier needs bound handlers to run anything.
class NoHandlers final : public ControlHandlers {
public:
    void UserControl_Initialize() override {}
    void UserControl_InitProperties() override {}
    void UserControl_ReadProperties(PropertyBag&) override {}
    void UserControl_WriteProperties(PropertyBag&) override {}
    void UserControl_Resize() override {}
    void UserControl_GotFocus() override {}
    void UserControl_LostFocus() override {}
    void UserControl_KeyDown(int16_t&, int16_t&) override {}
    void UserControl_KeyPress(int16_t&) override {}
    void UserControl_KeyUp(int16_t&, int16_t&) override {}
    void Picture1_Resize() override {}
    void Box_Change(Box) override {}
    void Box_GotFocus(Box) override {}
    void Box_LostFocus(Box) override {}
    void Box_KeyDown(Box, int16_t&, int16_t&) override {}
};

// A handler that re-enters twice: refused only at the bound, the levels below it
// would start their second branch again and run 2^200 handlers.
TEST(FrameworkCoreBarrier, BranchingReentryIsRefusedUntilTheOutermostReturns) {
    Barrier barrier;
    NoHandlers handlers;
    int calls = 0;
    std::vector<int> reported;
    const auto report = [&](std::string_view, const Error& e) { reported.push_back(e.Number()); };
    std::function<void()> branch = [&] {
        ++calls;
        for (int i = 0; i < 2; ++i)
            barrier.Run(
                &handlers, "Branch", [&](ControlHandlers&) { branch(); }, report);
    };
    barrier.Run(
        &handlers, "Branch", [&](ControlHandlers&) { branch(); }, report);
    EXPECT_EQ(calls, kMaxHandlerDepth);
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(kMaxHandlerDepth));
    EXPECT_THAT(reported, Each(Eq(kOutOfStackSpace)));
    EXPECT_EQ(barrier.HandlerDepth(), 0);

    // Once the outermost has returned, handlers run again.
    calls = 0;
    barrier.Run(
        &handlers, "Once", [&](ControlHandlers&) { ++calls; }, report);
    EXPECT_EQ(calls, 1);
}

TEST(FrameworkCoreBarrier, EventsPastTheirBoundAreRefusedUntilTheOutermostReturns) {
    Barrier barrier;
    int raised = 0;
    std::function<void()> raise = [&] {
        const auto depth = barrier.Event();
        ++raised;
        for (int i = 0; i < 2; ++i) {
            try {
                raise();
            } catch (const Error& e) {
                EXPECT_EQ(e.Number(), kOutOfStackSpace);
            }
        }
    };
    raise();
    EXPECT_EQ(raised, kMaxEventDepth);
    EXPECT_EQ(barrier.EventDepth(), 0);
    const auto again = barrier.Event();
    EXPECT_EQ(barrier.EventDepth(), 1);
}

TEST(FrameworkCoreBarrier, AnythingThrownIsReportedAsAnError) {
    EXPECT_EQ(AsError(std::make_exception_ptr(Error(6, "Overflow"))).Number(), 6);
    EXPECT_EQ(AsError(std::make_exception_ptr(std::bad_alloc())).Number(), 7);
    EXPECT_EQ(AsError(std::make_exception_ptr(std::runtime_error("x"))).Number(), kInvalidProcedureCall);
    EXPECT_EQ(AsError(std::make_exception_ptr(42)).Number(), kInvalidProcedureCall);
}

// A label-like constituent that counts what the back-end would hear of.
class CountingElement final : public Element<Label> {
public:
    CountingElement() { SetGeometry("Probe", 0, 0, 100, 50); }
    std::string_view TypeName() const override { return "Label"; }
    const std::string& Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override { caption_ = caption; }

    int placed = 0, sized = 0;
    std::vector<std::string> lets;

protected:
    uint32_t Supported() const noexcept override { return kGeometryMembers; }
    Variant GetMember(Member m) override { return *GetCommon(*this, m); }
    void LetMember(Member m, const Variant& value) override { LetCommon(*this, m, value); }
    void BeforeLet(std::string_view member) override { lets.emplace_back(member); }
    void OnPlaced() override { ++placed; }
    void OnSizeChanged() override { ++sized; }

private:
    std::string caption_;
};

// A NaN size written again is no change: otherwise the resize exchange between
// the frame and the surface would never settle.
TEST(FrameworkCoreElement, SizeChangesOnlyWhenAValueDiffersNaNIncluded) {
    constexpr Twips kNaN = std::numeric_limits<Twips>::quiet_NaN();
    struct Case {
        std::optional<Twips> width, height;
        bool sized;
    };
    const Case cases[] = {
        {100, 50, false},
        {std::nullopt, std::nullopt, false},
        {120, std::nullopt, true},
        {kNaN, std::nullopt, true},
        {kNaN, std::nullopt, false},
        {std::nullopt, kNaN, true},
        {kNaN, kNaN, false},
        {0, 0, true},
    };
    CountingElement e;
    int step = 0;
    for (const Case& c : cases) {
        const int before = e.sized;
        e.Move(10, 20, c.width, c.height);
        EXPECT_EQ(e.sized - before, c.sized ? 1 : 0) << "step " << step;
        ++step;
    }
    EXPECT_EQ(e.placed, step);
    EXPECT_EQ(e.Left(), 10);
    EXPECT_EQ(e.Top(), 20);
}

TEST(FrameworkCoreElement, ByNameWritesPassTheBackEndFirstAndUnknownMembersAre438) {
    CountingElement e;
    e.Let("width", Variant(int16_t{300}));
    EXPECT_EQ(e.Width(), 300);
    EXPECT_EQ(e.sized, 1);
    try {
        e.Let("Caption", Variant("x"));
        ADD_FAILURE() << "Caption is not among the element's members";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), kObjectDoesNotSupport);
    }
    EXPECT_THAT(e.lets, ::testing::ElementsAre("width", "Caption"));
    const Variant args[] = {Variant(int16_t{1}), Variant::Missing(), Variant::Missing(), Variant(int16_t{7})};
    e.Call("Move", args);
    EXPECT_EQ(e.Left(), 1);
    EXPECT_EQ(e.Height(), 7);
}

}  // namespace
}  // namespace tarvik::platform::core
