// The rules both back-ends take from the framework core: the barrier's bounds,
// the geometry of constituents and the text box's model as a view mirrors it.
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
#include <tarvik/platform/core/text_box_model.hpp>

namespace tarvik::platform::core {
namespace {

using ::testing::Each;
using ::testing::Eq;

// Handlers that do nothing: the barrier needs bound handlers to run anything.
class NoHandlers : public ControlHandlers {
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

// Handlers that log the Change of each box, behind a runner of their own.
class ChangeLog final : public HandlerRunner {
public:
    explicit ChangeLog(std::vector<std::string>& log) : log_(log) { Bind(handlers_); }

private:
    class Handlers final : public NoHandlers {
    public:
        explicit Handlers(std::vector<std::string>& log) : log_(log) {}
        void Box_Change(Box) override { log_.push_back("Change"); }

    private:
        std::vector<std::string>& log_;
    };
    void Unhandled(std::string_view handler, const Error&) override {
        log_.push_back("Unhandled " + std::string(handler));
    }

    std::vector<std::string>& log_;
    Handlers handlers_{log_};
};

// A view that logs what the model shows in it, and holds a selection of its own.
class MirroredBox final : public TextBoxModel {
public:
    explicit MirroredBox(HandlerRunner& handlers, std::vector<std::string>& log)
        : TextBoxModel(handlers, Box::Text1), log_(log) {
        Build(TextBoxDesign{"Text1", 0, 0, 200, 200, "12", 2, std::nullopt}, MakeFont());
    }
    void SetFocus() override {}
    // The user edits the view: its text and selection are its own until asked for.
    void UserEdits(std::string text, Selection selection) {
        viewSelection = selection;
        ForgetSelection();
        Edited(std::move(text));
    }

    Selection viewSelection;
    mutable int selectionReads = 0;

protected:
    void OnTextWritten() override { log_.push_back("written"); }
    void ShowText() override { log_.push_back("ShowText " + Text()); }
    void ShowSelection() override {
        log_.push_back("ShowSelection " + std::to_string(SelStart()) + "," + std::to_string(SelLength()));
    }
    Selection ReadSelection() const override {
        ++selectionReads;
        KnowSelection(viewSelection);
        return viewSelection;
    }

private:
    std::vector<std::string>& log_;
};

// A view shows the text before the caret goes to the start, and both before Change
// runs; the same text again shows nothing and runs nothing.
TEST(FrameworkCoreTextBox, AWriteShowsTheTextThenTheCaretThenRunsChange) {
    std::vector<std::string> log;
    ChangeLog handlers(log);
    MirroredBox box(handlers, log);
    box.SetSelStart(1);
    log.clear();
    box.SetText("12");
    EXPECT_THAT(log, ::testing::ElementsAre("written"));
    EXPECT_EQ(box.SelStart(), 1);
    log.clear();
    box.Let("Text", Variant("7"));
    EXPECT_THAT(log, ::testing::ElementsAre("written", "ShowText 7", "ShowSelection 0,0", "Change"));
}

// What the user did in the view is read back once, when next asked for, and a
// change of the text the view reports runs Change only when the text differs.
TEST(FrameworkCoreTextBox, TheViewsOwnEditsAreReadBackOnce) {
    std::vector<std::string> log;
    ChangeLog handlers(log);
    MirroredBox box(handlers, log);
    box.UserEdits("12", {2, 0});
    EXPECT_THAT(log, ::testing::IsEmpty());
    box.UserEdits("125", {3, 0});
    EXPECT_THAT(log, ::testing::ElementsAre("Change"));
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_EQ(box.Get("SelLength"), Variant(0));
    EXPECT_EQ(box.selectionReads, 1);
    // A selection written afterwards is the model's, and shown.
    box.SetSelLength(5);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(box.selectionReads, 1);
}

TEST(FrameworkCoreTextBox, ASingleLineBoxTakesNoControlCharacterButBackspace) {
    struct Case {
        int16_t keyAscii;
        bool taken;
    };
    const Case cases[] = {
        {8, true},
        {9, false},
        {10, false},
        {13, false},
        {27, false},
        {31, false},
        {32, true},
        {'7', true},
        {0x7F, true},
        {0xE9, true},
        {static_cast<int16_t>(0x8000), true},
    };
    for (const Case& c : cases) EXPECT_EQ(TextBoxModel::TakesCharacter(c.keyAscii), c.taken) << c.keyAscii;
}

TEST(FrameworkCoreTextBox, TypingOverTheSelectionMayReachTheLengthLimitButNotPassIt) {
    std::vector<std::string> log;
    ChangeLog handlers(log);
    MirroredBox box(handlers, log);  // "12", at most 2
    EXPECT_FALSE(box.HasRoomToType());
    box.SetSelLength(1);
    EXPECT_TRUE(box.HasRoomToType());
    box.SetText("");
    EXPECT_TRUE(box.HasRoomToType());
}

}  // namespace
}  // namespace tarvik::platform::core
