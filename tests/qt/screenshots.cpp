// The pictures of the Qt control in docs/images: the control with a 3D and a flat border,
// with AutoSize, in a 14-point font, and its About form. Run by screenshot.sh under Xvfb
// on the xcb platform; each picture is a grab of the widget as the display shows it.
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/server/qt/date_entry.hpp>

namespace {

using tarvik::qt::DateEntry;

QString folder;
int failures = 0;

void Save(QWidget& widget, const char* name) {
    const QString path = folder + '/' + name;
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

// A form of labelled controls, shown until the display has drawn it.
void Form(const char* name, const std::function<void(QFormLayout&)>& fill) {
    QWidget form;
    auto* layout = new QFormLayout(&form);
    fill(*layout);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) ++failures;
    QTest::qWait(200);
    Save(form, name);
}

DateEntry* Entry(const char* text) {
    auto* entry = new DateEntry;
    entry->setText(text);
    return entry;
}

// Grabs the About form as soon as it has been drawn, then closes it with its default button.
class AboutGrabber : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QTimer::singleShot(300, dialog, [dialog] {
                    Save(*dialog, "qt-about.png");
                    dialog->accept();
                });
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);
    tarvik::conv::CurrentSettings().fixedToday = tarvik::conv::DateSerial(1998, 4, 15);

    Form("qt-borders.png", [](QFormLayout& layout) {
        layout.addRow("3D (Appearance 1)", Entry("15/4/1998"));
        DateEntry* flat = Entry("15/4/1998");
        flat->setAppearance(0);
        layout.addRow("Flat (Appearance 0)", flat);
        DateEntry* none = Entry("15/4/1998");
        none->setBorderStyle(0);
        layout.addRow("No border (BorderStyle 0)", none);
    });
    Form("qt-autosize.png", [](QFormLayout& layout) {
        layout.addRow("AutoSize False", Entry("25/12/2024"));
        DateEntry* sized = Entry("25/12/2024");
        sized->setAutoSize(true);
        layout.addRow("AutoSize True", sized);
    });
    Form("qt-font14.png", [](QFormLayout& layout) {
        DateEntry* large = Entry("31/12/1999");
        QFont font = large->Font();
        font.setPointSize(14);
        large->SetFont(font);
        large->setAutoSize(true);
        layout.addRow("14 pt", large);
    });

    AboutGrabber grabber;
    app.installEventFilter(&grabber);
    DateEntry about;
    about.Acerca_De();
    return failures == 0 ? 0 : 1;
}
