// The Qt framework on Qt's offscreen platform: the widgets show the models, the
// user's keys and focus go through the core's rules, and the modal boxes are
// what a host answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <tarvik/platform/form.hpp>
#include <tarvik/platform/key_codes.hpp>
#include <tarvik/platform/qt/qt_site.hpp>
#include <tarvik/platform/system_colours.hpp>

namespace tarvik::qt {
namespace {

using platform::ControlHandlers;
using platform::PropertyBag;

// What the handlers saw, in order ("Text2_Change", "UserControl_KeyDown 46").
class Handlers final : public ControlHandlers {
public:
    std::vector<std::string> calls;
    std::function<void(Box, int16_t&)> onBoxKeyDown;
    std::function<void(Box)> onLostFocus;

    void UserControl_Initialize() override {}
    void UserControl_InitProperties() override {}
    void UserControl_ReadProperties(PropertyBag&) override {}
    void UserControl_WriteProperties(PropertyBag&) override {}
    void UserControl_Resize() override { calls.push_back("UserControl_Resize"); }
    void UserControl_GotFocus() override { calls.push_back("UserControl_GotFocus"); }
    void UserControl_LostFocus() override { calls.push_back("UserControl_LostFocus"); }
    void UserControl_KeyDown(int16_t& code, int16_t&) override {
        calls.push_back("UserControl_KeyDown " + std::to_string(code));
    }
    void UserControl_KeyPress(int16_t& ascii) override {
        calls.push_back("UserControl_KeyPress " + std::to_string(ascii));
    }
    void UserControl_KeyUp(int16_t& code, int16_t&) override {
        calls.push_back("UserControl_KeyUp " + std::to_string(code));
    }
    void Picture1_Resize() override {}
    void Box_Change(Box box) override { calls.push_back(Name(box) + "_Change"); }
    void Box_GotFocus(Box box) override { calls.push_back(Name(box) + "_GotFocus"); }
    void Box_LostFocus(Box box) override {
        calls.push_back(Name(box) + "_LostFocus");
        if (onLostFocus) onLostFocus(box);
    }
    void Box_KeyDown(Box box, int16_t& code, int16_t&) override {
        calls.push_back(Name(box) + "_KeyDown " + std::to_string(code));
        if (onBoxKeyDown) onBoxKeyDown(box, code);
    }

private:
    static std::string Name(Box box) { return "Text" + std::to_string(static_cast<int>(box) + 1); }
};

class Host final : public QtHost {
public:
    bool AmbientUserMode() override { return true; }
    std::string AmbientDisplayName() override { return "T1"; }
    FontRef AmbientFont() override { return MakeFont(); }
    void PropertyChanged(std::string_view) override {}
    void RaiseEvent(EventId, std::span<int16_t>) override {}
    ObjectRef Extender() override { return nullptr; }
    void Unhandled(std::string_view handler, const Error&) override { unhandled.emplace_back(handler); }
    bool TabMovesFocus() override { return tabMovesFocus; }
    std::vector<std::string> unhandled;
    bool tabMovesFocus = true;
};

// Three boxes side by side on the frame, at 15 twips a pixel.
platform::ControlDesign Design() {
    return platform::ControlDesign{
        .width = 1800,
        .height = 300,
        .backColor = platform::kWindowBackground,
        .picture1 = {"Picture1", 0, 0, 1800, 300, platform::kWindowBackground, platform::kWindowText},
        .text1 = {"Text1", 0, 0, 300, 255, "15", 2, std::nullopt},
        .text2 = {"Text2", 450, 0, 300, 255, "4", 2, std::nullopt},
        .text3 = {"Text3", 900, 0, 600, 255, "1998", 4, std::nullopt},
        .label1 = {"Label1", 300, 0, 150, 255, "/", false},
        .label2 = {"Label2", 750, 0, 150, 255, "/", false},
    };
}

class QtSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(400, 200);
        neutral = new QLineEdit(&form);
        neutral->move(0, 150);
        site.Create(Design(), handlers);
        site.SetBounds(QRect(QPoint(0, 0), site.PixelSize()));
        form.show();
        QApplication::setActiveWindow(&form);
        neutral->setFocus();
        Pump();
        handlers.calls.clear();
    }

    static void Pump() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    QLineEdit* Edit(const char* name) const { return site.SurfaceWidget()->findChild<QLineEdit*>(name); }
    // One keystroke to the widget that has Qt's focus, as the keyboard gives it.
    static void Key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
        Pump();
    }
    void ClickInto(const char* box) {
        Edit(box)->setFocus(Qt::MouseFocusReason);
        Pump();
        handlers.calls.clear();
    }

    QWidget form;
    QLineEdit* neutral = nullptr;
    Host host;
    Handlers handlers;
    QtSite site{host, &form};
};

TEST_F(QtSiteTest, TypedDigitEditsTheModelAndRunsChangeOnce) {
    ClickInto("Text2");
    site.Text2().SetSelStart(1);
    Key(Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(site.Text2().Text(), "47");
    EXPECT_EQ(site.Text2().SelStart(), 2);
    EXPECT_EQ(Edit("Text2")->text(), QStringLiteral("47"));
    EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "Text2_Change"), 1);
}

// The program's writes are shown, not edits: the same text again is no change at all.
TEST_F(QtSiteTest, ProgramWritesShowInTheBoxAndTheSameTextIsNoChange) {
    site.Text3().SetText("2001");
    site.Text3().SetSelStart(1);
    site.Text3().SetSelLength(2);
    EXPECT_EQ(Edit("Text3")->text(), QStringLiteral("2001"));
    EXPECT_EQ(Edit("Text3")->selectionStart(), 1);
    EXPECT_EQ(Edit("Text3")->selectedText(), QStringLiteral("00"));
    handlers.calls.clear();
    site.Text3().SetText("2001");
    EXPECT_TRUE(handlers.calls.empty());
    EXPECT_EQ(site.Text3().SelLength(), 2);
    // Longer than the length limit: the program's text stands whole.
    site.Text3().SetText("123456");
    EXPECT_EQ(Edit("Text3")->text(), QStringLiteral("123456"));
}

// Qt drops the selection of an unfocused QLineEdit when its window is activated again
// (after a modal box): a box keeps its selection wherever the focus is.
TEST_F(QtSiteTest, SelectionOfABoxWithoutTheFocusOutlivesItsWindowsReturn) {
    site.Text3().SetSelStart(0);
    site.Text3().SetSelLength(3);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    Pump();
    QApplication::setActiveWindow(&form);
    Pump();
    EXPECT_EQ(Edit("Text3")->selectedText(), QStringLiteral("199"));
    EXPECT_EQ(site.Text3().SelLength(), 3);
}

TEST_F(QtSiteTest, KeysGoToTheControlBeforeTheBox) {
    ClickInto("Text1");
    Key(Qt::Key_Delete);
    const std::vector<std::string> expected{"UserControl_KeyDown 46", "Text1_KeyDown 46", "Text1_Change",
                                            "UserControl_KeyUp 46"};
    EXPECT_EQ(handlers.calls, expected);
    handlers.calls.clear();
    Key(Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    const std::vector<std::string> typed{"UserControl_KeyDown 65", "Text1_KeyDown 65", "UserControl_KeyPress 65",
                                         "Text1_Change", "UserControl_KeyUp 65"};
    EXPECT_EQ(handlers.calls, typed);
}

// A key-down handler that clears the key code keeps the box from acting on it.
TEST_F(QtSiteTest, ClearedKeyCodeCancelsTheBoxsOwnAction) {
    ClickInto("Text3");
    site.Text3().SetSelStart(0);
    handlers.onBoxKeyDown = [](Box, int16_t& code) {
        if (code == platform::keys::kDelete) code = 0;
    };
    Key(Qt::Key_Delete);
    EXPECT_EQ(site.Text3().Text(), "1998");
}

// The caret keys with Shift or Control act as a Qt line edit has them (Shift extends the
// selection, Control moves by words), and the model reads back what the box did.
TEST_F(QtSiteTest, CaretKeysWithModifiersActAsTheLineEditHasThem) {
    ClickInto("Text3");
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int32_t fromStart, start, length;
    } cases[] = {
        {Qt::Key_End, Qt::ShiftModifier, 0, 0, 4},    {Qt::Key_Home, Qt::ShiftModifier, 4, 0, 4},
        {Qt::Key_Left, Qt::ShiftModifier, 2, 1, 1},   {Qt::Key_Right, Qt::ShiftModifier, 2, 2, 1},
        {Qt::Key_Left, Qt::ControlModifier, 4, 0, 0}, {Qt::Key_Right, Qt::ControlModifier, 0, 4, 0},
    };
    for (const auto& c : cases) {
        site.Text3().SetSelStart(c.fromStart);
        site.Text3().SetSelLength(0);
        Key(c.key, {}, c.modifiers);
        EXPECT_EQ(site.Text3().SelStart(), c.start) << c.key << " from " << c.fromStart;
        EXPECT_EQ(site.Text3().SelLength(), c.length) << c.key << " from " << c.fromStart;
    }
    EXPECT_EQ(site.Text3().Text(), "1998");
}

// Tab and Shift+Tab are the form's: box to box in their order on screen, then out of the
// control; the control sees no key of them.
TEST_F(QtSiteTest, TabMovesTheFocusFromBoxToBoxOnScreenAndOut) {
    // The month box first on screen, as a month-first format lays them out.
    site.Text2().Move(0);
    site.Text1().Move(450);
    const struct {
        const char* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* to;  // null: the neutral field after the control
    } cases[] = {
        {"Text2", Qt::Key_Tab, Qt::NoModifier, "Text1"},    {"Text1", Qt::Key_Tab, Qt::NoModifier, "Text3"},
        {"Text3", Qt::Key_Tab, Qt::NoModifier, nullptr},    {"Text3", Qt::Key_Backtab, Qt::ShiftModifier, "Text1"},
        {"Text1", Qt::Key_Tab, Qt::ShiftModifier, "Text2"}, {"Text2", Qt::Key_Backtab, Qt::ShiftModifier, nullptr},
    };
    for (const auto& c : cases) {
        ClickInto(c.from);
        Key(c.key, QStringLiteral("\t"), c.modifiers);
        QWidget* expected = c.to != nullptr ? static_cast<QWidget*>(Edit(c.to)) : neutral;
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.from << " " << c.key;
        for (const std::string& call : handlers.calls) EXPECT_EQ(call.find("KeyDown"), std::string::npos) << call;
    }
}

// A host with no focus keys of its own gets Tab as a key, and the focus stays.
TEST_F(QtSiteTest, TabIsAKeyWhereTheHostMovesNoFocus) {
    host.tabMovesFocus = false;
    ClickInto("Text1");
    Key(Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(QApplication::focusWidget(), Edit("Text1"));
    EXPECT_NE(std::find(handlers.calls.begin(), handlers.calls.end(), "Text1_KeyDown 9"), handlers.calls.end());
}

TEST_F(QtSiteTest, LockedBoxIsReadOnlyAndTypingLeavesIt) {
    site.Text1().SetLocked(true);
    EXPECT_TRUE(Edit("Text1")->isReadOnly());
    ClickInto("Text1");
    Key(Qt::Key_9, QStringLiteral("9"));
    Key(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(site.Text1().Text(), "15");
    site.Text1().SetLocked(false);
    EXPECT_FALSE(Edit("Text1")->isReadOnly());
}

// A box full to its length limit takes no more characters from the user.
TEST_F(QtSiteTest, FullBoxTakesNoMoreCharacters) {
    ClickInto("Text1");
    site.Text1().SetSelStart(2);
    Key(Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(site.Text1().Text(), "15");
    site.Text1().SetSelStart(0);
    site.Text1().SetSelLength(1);
    Key(Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(site.Text1().Text(), "35");
}

TEST_F(QtSiteTest, FocusMovesRaiseLostFocusThenGotFocus) {
    ClickInto("Text1");
    Edit("Text2")->setFocus(Qt::MouseFocusReason);
    Pump();
    const std::vector<std::string> moved{"Text1_LostFocus", "Text2_GotFocus"};
    EXPECT_EQ(handlers.calls, moved);
    handlers.calls.clear();
    neutral->setFocus(Qt::MouseFocusReason);
    Pump();
    const std::vector<std::string> left{"Text2_LostFocus", "UserControl_LostFocus"};
    EXPECT_EQ(handlers.calls, left);
    EXPECT_EQ(site.UserControl().ActiveControl(), nullptr);
}

// A LostFocus handler that refuses the box's value takes the focus back to it.
TEST_F(QtSiteTest, RefusedLostFocusTakesTheFocusBack) {
    ClickInto("Text1");
    handlers.onLostFocus = [this](Box box) {
        if (box == Box::Text1) site.Text1().SetFocus();
    };
    Edit("Text2")->setFocus(Qt::MouseFocusReason);
    Pump();
    EXPECT_EQ(QApplication::focusWidget(), Edit("Text1"));
    EXPECT_EQ(site.UserControl().ActiveControl(), &site.Text1());
    EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "Text2_GotFocus"), 0);
}

TEST_F(QtSiteTest, ContainerSizeInPixelsRunsResizeOnlyWhenItChanges) {
    site.SetBounds(QRect(0, 0, 120, 20));
    EXPECT_EQ(site.UserControl().Width(), 1800);
    EXPECT_EQ(site.UserControl().Height(), 300);
    EXPECT_TRUE(handlers.calls.empty());
    site.SetBounds(QRect(0, 0, 200, 20));
    EXPECT_EQ(site.UserControl().Width(), 3000);
    EXPECT_EQ(handlers.calls, std::vector<std::string>{"UserControl_Resize"});
    EXPECT_EQ(site.SurfaceWidget()->width(), 200);
}

// Answers the next dialog shown: `look` sees it, then it is closed with `close`.
void AnswerNextDialog(std::function<void(QDialog&)> look) {
    QMetaObject::invokeMethod(
        qApp,
        [look = std::move(look)] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(w);
                if (dialog != nullptr && dialog->isVisible()) {
                    look(*dialog);
                    return;
                }
            }
            ADD_FAILURE() << "no dialog shown";
        },
        Qt::QueuedConnection);
}

TEST_F(QtSiteTest, MessageBoxHasNoIconAndOneOkButton) {
    SetMessageBoxCaption(QStringLiteral("Tarvikon"));
    bool seen = false;
    AnswerNextDialog([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->text(), QStringLiteral("El día no es válido"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Tarvikon"));
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
        box->defaultButton()->click();
    });
    site.MsgBox("El día no es válido");
    EXPECT_TRUE(seen);
}

// A form with a picture, a label, a line and two buttons, unloaded by its buttons or by Enter and Esc.
class TwoButtonForm final : public platform::Form {
public:
    TwoButtonForm() {
        using Kind = platform::FormElement::Kind;
        elements_ = {
            {.kind = Kind::PictureBox, .name = "Picture1", .left = 120, .top = 120, .width = 480, .height = 480},
            {.kind = Kind::Label,
             .name = "Label1",
             .left = 720,
             .top = 120,
             .width = 1500,
             .height = 300,
             .caption = "Tarvik"},
            {.kind = Kind::Line, .name = "Line1", .index = 0, .left = 120, .top = 700, .width = 2400, .height = 700},
            {.kind = Kind::CommandButton,
             .name = "Aceptar",
             .left = 120,
             .top = 900,
             .width = 1200,
             .height = 375,
             .caption = "Aceptar",
             .isDefault = true},
            {.kind = Kind::CommandButton,
             .name = "Cancelar",
             .left = 1440,
             .top = 900,
             .width = 1200,
             .height = 375,
             .caption = "Cancelar",
             .isCancel = true},
        };
    }
    std::string_view Name() const override { return "AcercaDe"; }
    Twips Left() const override { return 1500; }
    Twips Top() const override { return 1500; }
    Twips Width() const override { return 2700; }
    Twips Height() const override { return 1500; }
    std::span<const platform::FormElement> Elements() const override { return elements_; }
    void Load(Twips, Twips) override { loaded_ = true; }
    bool IsLoaded() const override { return loaded_; }
    void KeyPress(int16_t key) override {
        pressed.push_back("key " + std::to_string(key));
        loaded_ = false;
    }
    void Click(std::string_view button) override {
        pressed.emplace_back(button);
        loaded_ = false;
    }
    std::vector<std::string> pressed;

private:
    std::vector<platform::FormElement> elements_;
    bool loaded_ = false;
};

TEST_F(QtSiteTest, AboutFormIsAModalDialogOfItsElements) {
    TwoButtonForm form;
    AnswerNextDialog([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("AcercaDe"));
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.geometry(), QRect(100, 100, 180, 100));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Aceptar"));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(ok->geometry(), QRect(8, 60, 80, 25));
        EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("Cancelar")), nullptr);
        dialog.findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
    });
    site.ShowModal(form);
    EXPECT_EQ(form.pressed, std::vector<std::string>{"Cancelar"});
}

// After a message box of another control, a box of that control that asks for the focus
// gets it at once, and the box that had it loses it first.
TEST_F(QtSiteTest, FocusAskedForAfterAnotherControlsMessageBoxMovesAtOnce) {
    Host otherHost;
    Handlers otherHandlers;
    QtSite other(otherHost, &form);
    other.Create(Design(), otherHandlers);
    other.SetBounds(QRect(QPoint(0, 60), other.PixelSize()));
    other.SurfaceWidget()->show();
    ClickInto("Text2");
    AnswerNextDialog([](QDialog& dialog) { qobject_cast<QMessageBox*>(&dialog)->defaultButton()->click(); });
    other.MsgBox("El día máximo es 28");
    other.Text1().SetFocus();
    EXPECT_EQ(handlers.calls, (std::vector<std::string>{"Text2_LostFocus", "UserControl_LostFocus"}));
    EXPECT_EQ(QApplication::focusWidget(), other.SurfaceWidget()->findChild<QLineEdit*>("Text1"));
    EXPECT_EQ(otherHandlers.calls, (std::vector<std::string>{"Text1_GotFocus"}));
}

TEST_F(QtSiteTest, EnterAndEscOnTheAboutFormGoToTheForm) {
    for (const auto& [key, pressed] : {std::pair{Qt::Key_Return, "key 13"}, std::pair{Qt::Key_Escape, "key 27"}}) {
        TwoButtonForm form;
        AnswerNextDialog([key = key](QDialog& dialog) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &press);
        });
        site.ShowModal(form);
        EXPECT_EQ(form.pressed, std::vector<std::string>{pressed});
        EXPECT_FALSE(form.IsLoaded());
    }
}

}  // namespace
}  // namespace tarvik::qt

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
