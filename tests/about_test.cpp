// The About form: its design, its load handler's centring and stretching, the
// keys and the button that close it, and the one instance that every control
// on a thread shows.
#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <tarvik/about/acerca_de.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/platform/headless/headless.hpp>

namespace tarvik::about {
namespace {

using Kind = FormElement::Kind;

constexpr Twips kScreenWidth = 15360;  // the headless screen, 1024 by 768 pixels
constexpr Twips kScreenHeight = 11520;

constexpr Colour Sys(uint32_t index) { return static_cast<Colour>(0x80000000u | index); }

struct Row {
    const char* name;
    int index;
    Kind kind;
    Twips left, top, width, height;
    std::string caption;
    Colour back, fore;
    int alignment;
    int borderWidth;
    bool isDefault, isCancel;
};

std::vector<Row> DesignTable() {
    const std::string author = "Autor: " + std::string(AuthorName());
    const std::string contact =
        "Para cualquier comentario o sugerencia, escribir e-mail a " + std::string(ContactAddress());
    return {
        {"Picture1", -1, Kind::PictureBox, 0, 0, 5160, 3135, "", Sys(4), Sys(8), 0, 1, false, false},
        {"Label2", -1, Kind::Label, 0, 0, 5175, 255, "Tarvik", Sys(2), Sys(14), 2, 1, false, false},
        {"picIcon", -1, Kind::PictureBox, 270, 480, 480, 480, "", Sys(5), Sys(8), 0, 1, false, false},
        {"lblTitle", -1, Kind::Label, 1080, 480, 3885, 240, "Control Tarvik para 32 bits. Versión 2.0", Sys(15), 0, 0,
         1, false, false},
        {"lblDescription", -1, Kind::Label, 1080, 840, 3885, 330, "Control Freeware para tratamiento de fechas",
         Sys(15), 0, 0, 1, false, false},
        {"Line1", 1, Kind::Line, 120, 1185, 5070, 1185, "", 0, 0x808080, 0, 1, false, false},
        {"Line1", 0, Kind::Line, 135, 1200, 5070, 1200, "", 0, 0xFFFFFF, 0, 2, false, false},
        {"lblDisclaimer", -1, Kind::Label, 270, 1440, 3390, 345, author, Sys(15), 0, 0, 1, false, false},
        {"Label1", -1, Kind::Label, 270, 1920, 4815, 495, contact, Sys(15), Sys(18), 0, 1, false, false},
        {"cmdOK", -1, Kind::CommandButton, 1950, 2640, 1245, 345, "Aceptar", Sys(15), Sys(18), 0, 1, true, true},
    };
}

void ExpectElement(const FormElement& e, const Row& row) {
    SCOPED_TRACE(e.name + "(" + std::to_string(e.index) + ")");
    EXPECT_EQ(e.name, row.name);
    EXPECT_EQ(e.index, row.index);
    EXPECT_EQ(e.kind, row.kind);
    EXPECT_EQ(e.container, e.name == "Picture1" ? "" : "Picture1");
    EXPECT_EQ(e.left, row.left);
    EXPECT_EQ(e.top, row.top);
    EXPECT_EQ(e.width, row.width);
    EXPECT_EQ(e.height, row.height);
    EXPECT_EQ(e.caption, row.caption);
    EXPECT_EQ(e.backColor, row.back);
    EXPECT_EQ(e.foreColor, row.fore);
    EXPECT_EQ(e.alignment, row.alignment);
    EXPECT_EQ(e.borderWidth, row.borderWidth);
    EXPECT_EQ(e.isDefault, row.isDefault);
    EXPECT_EQ(e.isCancel, row.isCancel);
}

void ExpectElements(const AcercaDe& form, const std::vector<Row>& table) {
    ASSERT_EQ(form.Elements().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) ExpectElement(form.Elements()[i], table[i]);
}

TEST(AcercaDeDesign, ElementsInTheirOrderWithPlacesCaptionsAndColours) { ExpectElements(AcercaDe(), DesignTable()); }

TEST(AcercaDeDesign, OnlyTheTitleBarHasAFontOfItsOwn) {
    const AcercaDe form;
    for (const FormElement& e : form.Elements()) {
        if (e.name == "Label2") {
            EXPECT_EQ(e.font, (FontDescription{.name = "MS Sans Serif", .size = 8.25, .bold = true}));
        } else {
            EXPECT_FALSE(e.font.has_value()) << e.name;
        }
    }
}

TEST(AcercaDeDesign, BuildSettingsFillTheAuthorAndContactLines) {
    EXPECT_FALSE(AuthorName().empty());
    EXPECT_FALSE(ContactAddress().empty());
    const AcercaDe form;
    EXPECT_EQ(form.Element("lblDisclaimer").caption, "Autor: " + std::string(AuthorName()));
    EXPECT_TRUE(form.Element("Label1").caption.ends_with(ContactAddress()));
}

TEST(AcercaDeDesign, BorderlessFormNotLoadedAtItsDesignPlace) {
    const AcercaDe form;
    EXPECT_EQ(form.Name(), "AcercaDe");
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(form.Left(), 2340);
    EXPECT_EQ(form.Top(), 1935);
    EXPECT_EQ(form.Width(), 5160);
    EXPECT_EQ(form.Height(), 3105);
}

TEST(AcercaDeDesign, UnknownElementIsError5) {
    const AcercaDe form;
    EXPECT_EQ(form.Element("Line1", 0).borderWidth, 2);
    try {
        form.Element("Line1");
        FAIL() << "Line1 without an index";
    } catch (const Error& e) {
        EXPECT_EQ(e.Number(), kInvalidProcedureCall);
    }
}

// ---- Load

TEST(AcercaDeLoad, CentresOnTheScreenAndStretchesThePanelAndTitleBar) {
    AcercaDe form;
    form.Load(kScreenWidth, kScreenHeight);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.Left(), 5100);
    EXPECT_EQ(form.Top(), 4207.5f);  // kept in single precision, not rounded
    EXPECT_EQ(form.Width(), 5160);
    EXPECT_EQ(form.Height(), 3105);

    // The panel takes the form's scale area (3135 high in design, 3105 now),
    // which resizes it and so stretches the title bar; nothing else moves.
    std::vector<Row> expected = DesignTable();
    expected[0].height = 3105;
    expected[1].width = 5160;
    ExpectElements(form, expected);
}

struct ScreenCase {
    Twips screenWidth, screenHeight, left, top;
};

class AcercaDeCentring : public testing::TestWithParam<ScreenCase> {};

TEST_P(AcercaDeCentring, HalfTheSpareRoomOnEachSide) {
    const ScreenCase c = GetParam();
    AcercaDe form;
    form.Load(c.screenWidth, c.screenHeight);
    EXPECT_EQ(form.Left(), c.left);
    EXPECT_EQ(form.Top(), c.top);
    EXPECT_EQ(form.Width(), 5160);
    EXPECT_EQ(form.Height(), 3105);
}

INSTANTIATE_TEST_SUITE_P(Screens, AcercaDeCentring,
                         testing::Values(ScreenCase{15360, 11520, 5100, 4207.5f},
                                         ScreenCase{12000, 9000, 3420, 2947.5f}, ScreenCase{5160, 3105, 0, 0},
                                         // a screen smaller than the form: it overhangs both edges
                                         ScreenCase{4000, 3000, -580, -52.5f}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             return "Screen" + std::to_string(static_cast<int>(info.param.screenWidth)) + "x" +
                                    std::to_string(static_cast<int>(info.param.screenHeight));
                         });

// ---- Closing

struct CloseCase {
    const char* what;
    std::function<void(AcercaDe&)> act;
    bool closes;
};

class AcercaDeClosing : public testing::TestWithParam<CloseCase> {};

TEST_P(AcercaDeClosing, EnterAndEscDoWhatTheButtonDoes) {
    const CloseCase& c = GetParam();
    AcercaDe form;
    form.Load(kScreenWidth, kScreenHeight);
    c.act(form);
    EXPECT_EQ(form.IsLoaded(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(Actions, AcercaDeClosing,
                         testing::Values(CloseCase{"Click", [](AcercaDe& f) { f.Click("cmdOK"); }, true},
                                         CloseCase{"Enter", [](AcercaDe& f) { f.KeyPress(13); }, true},
                                         CloseCase{"Esc", [](AcercaDe& f) { f.KeyPress(27); }, true},
                                         CloseCase{"Space", [](AcercaDe& f) { f.KeyPress(32); }, false},
                                         CloseCase{"Letter", [](AcercaDe& f) { f.KeyPress('a'); }, false},
                                         CloseCase{"NoKey", [](AcercaDe& f) { f.KeyPress(0); }, false}),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.what); });

TEST(AcercaDeClick, OnlyTheFormsButtonsCanBeClicked) {
    AcercaDe form;
    form.Load(kScreenWidth, kScreenHeight);
    for (const char* name : {"Label1", "Picture1", "cmdCancel", "cmdok"}) {
        try {
            form.Click(name);
            ADD_FAILURE() << name << " clicked";
        } catch (const Error& e) {
            EXPECT_EQ(e.Number(), kInvalidProcedureCall) << name;
        }
    }
    EXPECT_TRUE(form.IsLoaded());
}

TEST(AcercaDeLoad, ReloadingAfterClosingStartsFromTheDesign) {
    AcercaDe form;
    form.Load(4000, 3000);
    form.KeyPress(27);
    form.Load(kScreenWidth, kScreenHeight);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.Left(), 5100);
    EXPECT_EQ(form.Top(), 4207.5f);
    EXPECT_EQ(form.Element("Label2").width, 5160);
}

// ---- The shared instance, shown through a site

// A site that only shows forms: the rest of the framework is out of reach.
class ModalSite final : public platform::Site {
public:
    struct Shown {
        const platform::Form* form;
        Twips left, top, width, height;
    };

    ModalSite(Twips screenWidth, Twips screenHeight, std::function<void(platform::Form&)> user)
        : screenWidth_(screenWidth), screenHeight_(screenHeight), user_(std::move(user)) {}

    std::vector<Shown> shown;
    std::vector<bool> loadedAfter;

    void ShowModal(platform::Form& form) override {
        form.Load(screenWidth_, screenHeight_);
        shown.push_back({&form, form.Left(), form.Top(), form.Width(), form.Height()});
        user_(form);
        loadedAfter.push_back(form.IsLoaded());
    }
    Twips ScreenWidth() override { return screenWidth_; }
    Twips ScreenHeight() override { return screenHeight_; }

    void Create(const platform::ControlDesign&, platform::ControlHandlers&) override { Refuse(); }
    void InitNew() override { Refuse(); }
    void Load(platform::PropertyBag&) override { Refuse(); }
    void Save(platform::PropertyBag&) override { Refuse(); }
    platform::Surface& UserControl() override { Refuse(); }
    platform::PictureBox& Picture1() override { Refuse(); }
    platform::TextBox& Text1() override { Refuse(); }
    platform::TextBox& Text2() override { Refuse(); }
    platform::TextBox& Text3() override { Refuse(); }
    platform::Label& Label1() override { Refuse(); }
    platform::Label& Label2() override { Refuse(); }
    bool AmbientUserMode() override { Refuse(); }
    std::string AmbientDisplayName() override { Refuse(); }
    FontRef AmbientFont() override { Refuse(); }
    void PropertyChanged(std::string_view) override { Refuse(); }
    void RaiseEvent(platform::EventId, std::span<int16_t>) override { Refuse(); }
    void MsgBox(std::string_view) override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { Raise(kObjectDoesNotSupport); }

    Twips screenWidth_, screenHeight_;
    std::function<void(platform::Form&)> user_;
};

void PressEnter(platform::Form& form) { form.KeyPress(13); }

TEST(ShowAcercaDe, TwoControlsShowTheOneFormCentredEachTime) {
    ModalSite first(kScreenWidth, kScreenHeight, PressEnter);
    ModalSite second(12000, 9000, [](platform::Form& form) { form.KeyPress(27); });
    ShowAcercaDe(first);
    ShowAcercaDe(second);

    ASSERT_EQ(first.shown.size(), 1u);
    ASSERT_EQ(second.shown.size(), 1u);
    EXPECT_EQ(first.shown[0].form, &AcercaDe::Instance());
    EXPECT_EQ(second.shown[0].form, &AcercaDe::Instance());
    EXPECT_EQ(first.shown[0].left, 5100);
    EXPECT_EQ(first.shown[0].top, 4207.5f);
    EXPECT_EQ(second.shown[0].left, 3420);
    EXPECT_EQ(second.shown[0].top, 2947.5f);
    EXPECT_EQ(second.shown[0].width, 5160);
    EXPECT_EQ(second.shown[0].height, 3105);
    EXPECT_EQ(first.loadedAfter, std::vector<bool>{false});
    EXPECT_EQ(second.loadedAfter, std::vector<bool>{false});
    EXPECT_FALSE(AcercaDe::Instance().IsLoaded());
}

TEST(ShowAcercaDe, ShowingItAgainWhileItIsUpIsError400AndLeavesItAsItWas) {
    std::optional<int32_t> inner;
    ModalSite other(4000, 3000, PressEnter);
    ModalSite site(kScreenWidth, kScreenHeight, [&](platform::Form& form) {
        try {
            ShowAcercaDe(other);
        } catch (const Error& e) {
            inner = e.Number();
        }
        EXPECT_TRUE(form.IsLoaded());
        EXPECT_EQ(form.Left(), 5100);
        form.Click("cmdOK");
    });
    ShowAcercaDe(site);
    EXPECT_EQ(inner, 400);
    EXPECT_TRUE(other.shown.empty());
    EXPECT_EQ(site.loadedAfter, std::vector<bool>{false});
}

TEST(ShowAcercaDe, EachThreadHasItsOwnForm) {
    std::uintptr_t elsewhere = 0;
    std::thread([&] { elsewhere = reinterpret_cast<std::uintptr_t>(&AcercaDe::Instance()); }).join();
    EXPECT_NE(elsewhere, reinterpret_cast<std::uintptr_t>(&AcercaDe::Instance()));
}

// ---- On the headless framework

std::string Number(Twips value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Writes down what a host sees of modal forms; answers the first with the
// framework's default (Enter), every later one with Esc.
class FormRecorder final : public headless::Observer {
public:
    std::vector<std::string> lines;
    std::vector<const platform::Form*> forms;

    void OnFormShown(const platform::Form& form) override {
        forms.push_back(&form);
        lines.push_back(std::string(form.Name()) + " shown " + Number(form.Left()) + " " + Number(form.Top()) + " " +
                        Number(form.Width()) + " " + Number(form.Height()));
    }
    void OnFormClosed(const platform::Form& form) override {
        lines.push_back(std::string(form.Name()) + (form.IsLoaded() ? " still loaded" : " closed"));
    }
    void RunModal(platform::Form& form) override {
        if (forms.size() == 1) {
            Observer::RunModal(form);
        } else {
            form.KeyPress(27);
        }
    }
};

TEST(ShowAcercaDe, TwoControlsOnAHeadlessFormShowTheOneFormCentredEachTime) {
    FormRecorder recorder;
    headless::HeadlessForm form(&recorder);
    headless::HeadlessSite& t1 = form.AddSite("T1");
    headless::HeadlessSite& t2 = form.AddSite("T2");
    ShowAcercaDe(t1);
    ShowAcercaDe(t2);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{
                                  "AcercaDe shown 5100 4207.5 5160 3105",
                                  "AcercaDe closed",
                                  "AcercaDe shown 5100 4207.5 5160 3105",
                                  "AcercaDe closed",
                              }));
    EXPECT_EQ(recorder.forms, (std::vector<const platform::Form*>{&AcercaDe::Instance(), &AcercaDe::Instance()}));
}

}  // namespace
}  // namespace tarvik::about
