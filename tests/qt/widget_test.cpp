// The widget users place: its Q_PROPERTYs against the members by name, its signals,
// its bag, and errors that never leave it. Under the offscreen platform.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <tarvik/platform/bag/property_bag.hpp>
#include <tarvik/platform/conversions.hpp>
#include <tarvik/server/qt/date_entry.hpp>
#include <tarvik/server/type_library.hpp>

namespace tarvik::qt {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Answers every dialog with its default button as soon as it shows, as a user pressing
// Enter would, so that a box a test brings up does not wait; records each dialog's name.
class DialogAnswerer : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                shown.push_back(dialog->objectName().toStdString());
                QMetaObject::invokeMethod(
                    dialog,
                    [dialog] {
                        if (QAbstractButton* button = DefaultButton(*dialog)) button->click();
                        else dialog->reject();
                    },
                    Qt::QueuedConnection);
            }
        return false;
    }
    static QAbstractButton* DefaultButton(QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) return box->defaultButton();
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isDefault()) return button;
        return nullptr;
    }
    std::vector<std::string> shown;
};

class DateEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "tarvik_qt_widget_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override {
        saved_ = conv::CurrentSettings();
        conv::CurrentSettings().fixedToday = conv::DateSerial(1998, 4, 15);
        qApp->installEventFilter(&answerer_);
    }
    void TearDown() override {
        qApp->removeEventFilter(&answerer_);
        conv::CurrentSettings() = saved_;
    }
    // The widget's window shown and active with the focus on a plain field of its own, then
    // the control tabbed onto, which puts the focus into its first box.
    void Focus(DateEntry& entry) {
        QWidget* window = entry.window();
        auto* neutral = new QLineEdit(window);
        neutral->move(0, entry.height() + 10);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        neutral->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();  // what the window's activation posted, as before a user's Tab
        entry.TakeFocus();
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        ASSERT_NE(QApplication::focusWidget(), neutral);
    }
    static void Press(Qt::Key key, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &down);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
    }

    DialogAnswerer answerer_;

private:
    conv::Settings saved_;
};

// ---- Properties

// Every property under its own name, but the one moc cannot take, under its ASCII spelling.
TEST_F(DateEntryTest, EveryPublishedPropertyIsAQPropertyWritableAsTheInterfaceSays) {
    DateEntry entry;
    const QMetaObject* meta = entry.metaObject();
    for (const server::Member& member : server::Members()) {
        if (member.kind != server::MemberKind::Property) continue;
        const std::string name = member.name == "DigitosAño" ? "DigitosAnio" : std::string(member.name);
        const int index = meta->indexOfProperty(name.c_str());
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(meta->property(index).isWritable(), member.write != server::Write::None) << name;
    }
    EXPECT_GE(meta->indexOfProperty("Anio"), 0);
    for (const char* method : {"Acerca_De()", "Reset()"}) EXPECT_GE(meta->indexOfMethod(method), 0) << method;
}

struct Write {
    const char* name;
    QVariant qtValue;
    Variant value;
};

class PropertyWriteTest : public DateEntryTest, public ::testing::WithParamInterface<Write> {};

// A write through Q_PROPERTY and the same write by name leave two controls alike in every
// member, read either way.
TEST_P(PropertyWriteTest, QPropertyAndNameAgree) {
    const Write& write = GetParam();
    DateEntry byProperty, byName;
    ASSERT_TRUE(byProperty.setProperty(write.name, write.qtValue));
    ASSERT_TRUE(byName.Put(write.name, write.value));
    for (const server::Member& member : server::Members()) {
        if (member.kind != server::MemberKind::Property) continue;
        const std::string name(member.name);
        EXPECT_EQ(byProperty.property(name.c_str()), byName.property(name.c_str())) << write.name << ": " << name;
        // A font read gives the control's font object, which two controls never share.
        if (name == "Font") continue;
        EXPECT_EQ(byProperty.Get(name), byName.Get(name)) << write.name << ": " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widget, PropertyWriteTest,
    ::testing::Values(Write{"Formato", 1, Variant(int32_t{1})}, Write{"Separador", "-", Variant("-")},
                      Write{"DigitosDiaMes", 2, Variant(int32_t{2})}, Write{"Año", 2001, Variant(int16_t{2001})},
                      Write{"Dia", 20, Variant(int16_t{20})}, Write{"Mes", 7, Variant(int16_t{7})},
                      Write{"Text", "3/5/2010", Variant("3/5/2010")}, Write{"Alignment", 2, Variant(int32_t{2})},
                      Write{"AlignmentV", 1, Variant(int32_t{1})}, Write{"AutoSize", true, Variant(true)},
                      Write{"Appearance", 0, Variant(int32_t{0})}, Write{"BorderStyle", 0, Variant(int32_t{0})},
                      Write{"BackColor", 255, Variant(int32_t{255})},
                      Write{"ForeColor", 0x00FF00, Variant(int32_t{0x00FF00})}, Write{"Enabled", false, Variant(false)},
                      Write{"Locked", true, Variant(true)}, Write{"SelFocus", false, Variant(false)}),
    [](const auto& info) {
        // A test's name is ASCII: Año is Ano.
        std::string name = info.param.name;
        if (const auto n = name.find("ñ"); n != std::string::npos) name.replace(n, 2, "n");
        return name;
    });

TEST_F(DateEntryTest, ReadsGiveTheControlsFormsAsQtValues) {
    DateEntry entry;
    entry.setText("31/12/1999");
    EXPECT_EQ(entry.property("Text").toString(), "31/12/1999");
    EXPECT_EQ(entry.property("DText").toDate(), QDate(1999, 12, 31));
    EXPECT_EQ(entry.property("SQL").toString(), "#12/31/1999#");
    EXPECT_EQ(entry.property("Año").toInt(), 1999);
    // The ASCII spellings are the same members.
    entry.setProperty("Anio", 1987);
    EXPECT_EQ(entry.Get("Año"), Variant(int16_t{1987}));
    entry.setProperty("DigitosAnio", 2);
    EXPECT_EQ(entry.Get("DigitosAño"), Variant(int32_t{2}));
    entry.SetFont(QFont("Courier", 14));
    const QFont font = entry.property("Font").value<QFont>();
    EXPECT_EQ(font.family(), "Courier");
    EXPECT_EQ(font.pointSizeF(), 14);
}

// ---- Signals

TEST_F(DateEntryTest, ATypedDigitRaisesEachEventOnce) {
    QWidget form;
    DateEntry& entry = *new DateEntry(&form);
    entry.setDia(1);
    Focus(entry);
    QSignalSpy change(&entry, &DateEntry::Change), down(&entry, &DateEntry::KeyDown),
        press(&entry, &DateEntry::KeyPress), up(&entry, &DateEntry::KeyUp);
    Press(Qt::Key_7, "7");
    EXPECT_EQ(entry.Dia(), 7);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(press.count(), 1);
    EXPECT_EQ(up.count(), 1);
}

// The mode the widget is made in is the control's ambient user mode: a form being designed
// (the Designer plugin's widget) hears no Change, and its Text reads mark no binding.
TEST_F(DateEntryTest, OnlyARunningFormHearsChange) {
    for (const bool userMode : {true, false}) {
        DateEntry entry(nullptr, userMode);
        QSignalSpy change(&entry, &DateEntry::Change), data(&entry, &DateEntry::DataChanged);
        entry.setText("3/5/2010");
        EXPECT_EQ(entry.Text(), "3/5/2010");
        EXPECT_EQ(change.isEmpty(), !userMode) << (userMode ? "run mode" : "design mode");
        EXPECT_EQ(data.isEmpty(), !userMode) << (userMode ? "run mode" : "design mode");
    }
}

TEST_F(DateEntryTest, AWriteAnnouncesItsPropertyOnce) {
    DateEntry entry;
    QSignalSpy changed(&entry, &DateEntry::PropertyChanged);
    entry.setAnio(2004);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QString::fromUtf8("Año"));
}

// KeyDown hands the slot the very key the box then acts on; KeyPress only a copy.
TEST_F(DateEntryTest, KeySlotsChangeWhatTheEventsAllow) {
    struct Case {
        const char* what;
        bool cancelKeyDown, cancelKeyPress;
        Qt::Key key;
        QString text;
        int day;
    };
    for (const Case& c : {Case{"Delete as pressed", false, false, Qt::Key_Delete, {}, 5},
                          Case{"Delete cancelled in KeyDown", true, false, Qt::Key_Delete, {}, 15},
                          Case{"a digit KeyPress cannot cancel", false, true, Qt::Key_7, "7", 7}}) {
        QWidget form;
        auto* entry = new DateEntry(&form);
        entry->setDia(15);
        Focus(*entry);
        if (c.cancelKeyDown) QObject::connect(entry, &DateEntry::KeyDown, [](short& code, short&) { code = 0; });
        if (c.cancelKeyPress) QObject::connect(entry, &DateEntry::KeyPress, [](short& ascii) { ascii = 0; });
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << c.what;
        if (c.text.isEmpty()) box->setCursorPosition(0);
        else box->selectAll();
        Press(c.key, c.text);
        EXPECT_EQ(entry->Dia(), c.day) << c.what;
    }
}

// ---- The bag

TEST_F(DateEntryTest, ABagSavedByTheServerLoadsAndSavesBackUnchanged) {
    const std::string text = ReadFile(TARVIK_GOLDEN_DIR "/roundtrip.bag");
    ASSERT_FALSE(text.empty());
    bag::MemoryBag stored = bag::ParseBag(text);
    DateEntry entry;
    ASSERT_TRUE(entry.Load(stored));
    EXPECT_EQ(entry.Text(), "12/31/1999");
    EXPECT_EQ(entry.Separador(), "-");
    bag::MemoryBag saved;
    ASSERT_TRUE(entry.Save(saved));
    EXPECT_EQ(bag::BagText(saved), text);
}

// A host that reloads the control from its Change gets the settings on the control that
// runs, not a freed one.
TEST_F(DateEntryTest, ALoadInsideTheControlsEventLoadsTheRunningControl) {
    bag::MemoryBag stored = bag::ParseBag(ReadFile(TARVIK_GOLDEN_DIR "/roundtrip.bag"));
    DateEntry entry;
    Tarvik* running = &entry.Control();
    bool loaded = false;
    QObject::connect(&entry, &DateEntry::Change, [&] {
        if (!loaded) loaded = entry.Load(stored);
    });
    entry.setText("3/5/2010");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(&entry.Control(), running);
    EXPECT_EQ(entry.Separador(), "-");
}

// ---- Errors

TEST_F(DateEntryTest, ErrorsAreEmittedNeverThrown) {
    struct Case {
        const char* what;
        std::function<void(DateEntry&)> call;
        const char* where;
        int number;
    };
    const Case cases[] = {
        {"a day beyond 16 bits", [](DateEntry& e) { e.setDia(70000); }, "Dia", 6},
        {"a member the control lacks", [](DateEntry& e) { e.Put("Fecha", Variant(int16_t{1})); }, "Fecha", 438},
        {"a read-only one written", [](DateEntry& e) { e.Put("SQL", Variant("x")); }, "SQL", 438},
        {"a bag that stops at Formato",
         [](DateEntry& e) {
             bag::MemoryBag stored = bag::ParseBag(ReadFile(TARVIK_GOLDEN_DIR "/load_stopped.bag"));
             EXPECT_FALSE(e.Load(stored));
         },
         "UserControl_ReadProperties", 13},
    };
    for (const Case& c : cases) {
        DateEntry entry;
        QSignalSpy failed(&entry, &DateEntry::Failed);
        EXPECT_NO_THROW(c.call(entry)) << c.what;
        ASSERT_EQ(failed.count(), 1) << c.what;
        EXPECT_EQ(failed.at(0).at(0).toString(), c.where) << c.what;
        EXPECT_EQ(failed.at(0).at(1).toInt(), c.number) << c.what;
    }
}

TEST_F(DateEntryTest, AcercaDeShowsTheAboutFormModally) {
    DateEntry entry;
    entry.Acerca_De();
    EXPECT_EQ(answerer_.shown, std::vector<std::string>{"AcercaDe"});
}

}  // namespace
}  // namespace tarvik::qt
