// A keystroke into the Qt control against the same keystroke into Qt's own QDateEdit and
// into a bare QLineEdit, in one process under the offscreen platform: each widget shown
// in a window of its own, the key sent by QTest::keyClick to the focused widget, and the
// painting it causes done before the keystroke ends (the events it posted processed).
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/server/qt/date_entry.hpp>

namespace {

// One widget in a window of its own, shown, active and focused on its day.
struct Subject {
    explicit Subject(QWidget* widget) : window(std::make_unique<QWidget>()) {
        widget->setParent(window.get());
        window->resize(240, 80);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) std::abort();
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    std::unique_ptr<QWidget> window;
};

struct Control : Subject {
    Control() : Subject(entry = new tarvik::qt::DateEntry) {
        entry->setText("15/4/1998");
        entry->TakeFocus();
        QTest::keyClick(Focused(), Qt::Key_End);
    }
    tarvik::qt::DateEntry* entry;
};

struct LineEdit : Subject {
    LineEdit() : Subject(edit = new QLineEdit("15")) {
        edit->setFocus();
        edit->end(false);
    }
    QLineEdit* edit;
};

struct DateEdit : Subject {
    DateEdit() : Subject(edit = new QDateEdit(QDate(1998, 4, 15))) {
        edit->setDisplayFormat("d/M/yyyy");
        edit->setFocus();
        edit->setCurrentSection(QDateTimeEdit::DaySection);
    }
    QDateEdit* edit;
};

void Key(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(to, key, modifiers);
    QApplication::processEvents();
}

// A digit typed over the day's last digit, "5" and "6" alternating: the text changes, its
// width does not (digits are equally wide). The selection is made outside the timing.
template <class S>
void KeepWidth(benchmark::State& state, void (*select)(S&)) {
    S subject;
    bool five = false;
    for (auto _ : state) {
        state.PauseTiming();
        select(subject);
        QApplication::processEvents();
        state.ResumeTiming();
        Key(subject.Focused(), (five = !five) ? Qt::Key_5 : Qt::Key_6);
    }
}

void SelectLastDigit(Control& c) { QTest::keyClick(c.Focused(), Qt::Key_Left, Qt::ShiftModifier); }
void SelectLastDigit(LineEdit& l) { QTest::keyClick(l.Focused(), Qt::Key_Left, Qt::ShiftModifier); }
// A date edit's day is a section: the digit typed replaces the whole of it.
void SelectDay(DateEdit& d) { d.edit->setSelectedSection(QDateTimeEdit::DaySection); }

// Backspace and "5" alternating at the end of the day, "15" to "1" and back: every keystroke
// changes the day's width.
template <class S>
void ChangeWidth(benchmark::State& state) {
    S subject;
    bool back = false;
    for (auto _ : state) Key(subject.Focused(), (back = !back) ? Qt::Key_Backspace : Qt::Key_5);
}

void BM_KeepWidth_Control(benchmark::State& state) { KeepWidth<Control>(state, SelectLastDigit); }
void BM_KeepWidth_QLineEdit(benchmark::State& state) { KeepWidth<LineEdit>(state, SelectLastDigit); }
void BM_KeepWidth_QDateEdit(benchmark::State& state) { KeepWidth<DateEdit>(state, SelectDay); }
void BM_ChangeWidth_Control(benchmark::State& state) { ChangeWidth<Control>(state); }
void BM_ChangeWidth_QLineEdit(benchmark::State& state) { ChangeWidth<LineEdit>(state); }
void BM_ChangeWidth_QDateEdit(benchmark::State& state) { ChangeWidth<DateEdit>(state); }

BENCHMARK(BM_KeepWidth_Control);
BENCHMARK(BM_KeepWidth_QLineEdit);
BENCHMARK(BM_KeepWidth_QDateEdit);
BENCHMARK(BM_ChangeWidth_Control);
BENCHMARK(BM_ChangeWidth_QLineEdit);
BENCHMARK(BM_ChangeWidth_QDateEdit);

}  // namespace

int main(int argc, char** argv) {
    // One process, no display: the offscreen platform unless the environment names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(1998, 4, 15);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
