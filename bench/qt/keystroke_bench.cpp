// A keystroke into the Qt control against the same keystroke into Qt's own QDateEdit and
// into a bare QLineEdit, in one process under the offscreen platform: each widget shown
// in a window of its own, the key sent by QTest::keyClick to the focused widget, and the
// painting it causes done before the keystroke ends (the events it posted processed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/server/qt/date_entry.hpp>

namespace {

// One widget in a window of its own, shown and active, the focus first on a plain field
// beside it (as on a form), then on the widget's day.
struct Subject {
    explicit Subject(QWidget* widget) : window(std::make_unique<QWidget>()) {
        widget->setParent(window.get());
        auto* neutral = new QLineEdit(window.get());
        neutral->move(0, 60);
        window->resize(240, 90);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) std::abort();
        neutral->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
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
    // The day's text, read from the box the keys went to.
    QString Day() const {
        auto* box = qobject_cast<QLineEdit*>(Focused());
        return box && entry->isAncestorOf(box) ? box->text() : QString();
    }
    tarvik::qt::DateEntry* entry;
};

struct LineEdit : Subject {
    LineEdit() : Subject(edit = new QLineEdit("15")) {
        edit->setFocus();
        edit->end(false);
    }
    QString Day() const { return edit->text(); }
    QLineEdit* edit;
};

// A date edit's day is a section of its line edit, which it moves on from once the day is
// whole: the caret is put back into the day before each keystroke, outside the timing.
struct DateEdit : Subject {
    DateEdit() : Subject(edit = new QDateEdit(QDate(1998, 4, 15))) {
        edit->setDisplayFormat("d/M/yyyy");
        edit->setFocus();
        line = edit->findChild<QLineEdit*>();
        if (line == nullptr) std::abort();
    }
    QString Day() const { return line->text().section('/', 0, 0); }
    QDateEdit* edit;
    QLineEdit* line;
};

// A run whose keystrokes did not edit the day measured nothing: it is reported as an error.
template <class S>
void CheckDay(benchmark::State& state, const S& subject, std::initializer_list<const char*> expected) {
    for (const char* day : expected)
        if (subject.Day() == day) return;
    state.SkipWithError(("the keystrokes left the day at '" + subject.Day().toStdString() + "'").c_str());
}

// The keystroke, then the painting it caused; the painting's share is reported on its own
// (the counter "painting", in seconds a keystroke), so that a figure says where its time goes.
class Keystrokes {
public:
    explicit Keystrokes(benchmark::State& state) : state_(state) {}
    ~Keystrokes() {
        state_.counters["painting"] = benchmark::Counter(painting_.count(), benchmark::Counter::kAvgIterations);
    }
    void Key(QWidget* to, Qt::Key key) {
        QTest::keyClick(to, key);
        const auto start = std::chrono::steady_clock::now();
        QApplication::processEvents();
        painting_ += std::chrono::steady_clock::now() - start;
    }

private:
    benchmark::State& state_;
    std::chrono::duration<double> painting_{};
};

// Each keystroke after its subject is made ready for it, outside the timing.
template <class S>
void Measure(benchmark::State& state, void (*ready)(S&), Qt::Key first, Qt::Key second,
             std::initializer_list<const char*> days) {
    S subject;
    bool odd = false;
    Keystrokes keys(state);
    for (auto _ : state) {
        state.PauseTiming();
        ready(subject);
        QApplication::processEvents();
        state.ResumeTiming();
        keys.Key(subject.Focused(), (odd = !odd) ? first : second);
    }
    CheckDay(state, subject, days);
}

// A digit typed over the day's last digit, "5" and "6" alternating: the text changes, its
// width does not (digits are equally wide).
void SelectLastDigit(Control& c) { QTest::keyClick(c.Focused(), Qt::Key_Left, Qt::ShiftModifier); }
void SelectLastDigit(LineEdit& l) { QTest::keyClick(l.Focused(), Qt::Key_Left, Qt::ShiftModifier); }
void SelectLastDigit(DateEdit& d) { d.line->setSelection(1, 1); }
template <class S>
void KeepWidth(benchmark::State& state) {
    Measure<S>(state, SelectLastDigit, Qt::Key_5, Qt::Key_6, {"15", "16"});
}

// Backspace and "5" alternating at the end of the day, "15" to "1" and back: every keystroke
// changes the day's width. The control's and the line edit's caret stays there by itself.
template <class S>
void CaretAtDayEnd(S&) {}
template <>
void CaretAtDayEnd(DateEdit& d) {
    d.line->setCursorPosition(d.Day().size());
}
template <class S>
void ChangeWidth(benchmark::State& state) {
    Measure<S>(state, CaretAtDayEnd<S>, Qt::Key_Backspace, Qt::Key_5, {"1", "15"});
}

void BM_KeepWidth_Control(benchmark::State& state) { KeepWidth<Control>(state); }
void BM_KeepWidth_QLineEdit(benchmark::State& state) { KeepWidth<LineEdit>(state); }
void BM_KeepWidth_QDateEdit(benchmark::State& state) { KeepWidth<DateEdit>(state); }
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
