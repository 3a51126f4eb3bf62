/*
 * Checks the demo's options and the date setting, then builds the window and runs the Qt event
 * loop. Both checks come before QApplication exists, so a usage mistake ends with status 2 without
 * needing a display. A form file that cannot be loaded ends with status 1 before any window is
 * shown.
 */
#include "demo_command.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <QApplication>
#include <QDate>
#include <QTest>

#include <tarvik/platform/conversions.hpp>
#include "demo_window.hpp"

namespace tarvik::qtdemo {

namespace {

constexpr const char* kUsage = R"(usage: tarvik-qt demo [--load FILE]   the demo's form in a window

  --load FILE   start from the bags of a form file (as the terminal demo saves them)
Environment: TARVIK_TODAY=YYYY-MM-DD fixes today's date.
)";

// TARVIK_TODAY=YYYY-MM-DD fixes today's date, so that a run can be repeated.
bool FixToday() {
    const QByteArray value = qgetenv("TARVIK_TODAY");
    if (value.isEmpty()) return true;
    const QDate date = QDate::fromString(QString::fromLatin1(value), Qt::ISODate);
    // The length test refuses longer text, such as a date followed by a time, which the ISO parser
    // may accept by its leading part.
    if (!date.isValid() || value.size() != 10) return false;
    conv::CurrentSettings().fixedToday = conv::DateSerial(date.year(), date.month(), date.day());
    return true;
}

}  // namespace

int RunDemo(int argc, char** argv) {
    std::optional<std::string> load;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // A second --load, or one with no file after it, fails this test and is reported as an
        // unexpected argument.
        if (arg == "--load" && i + 1 < argc && !load) {
            load = argv[++i];
            continue;
        }
        std::cerr << "tarvik-qt demo: unexpected argument '" << arg << "'\n" << kUsage;
        return 2;
    }
    if (!FixToday()) {
        std::cerr << "tarvik-qt demo: TARVIK_TODAY: expected a date as YYYY-MM-DD\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("tarvik-qt demo");
    demo::FormBags bags;
    if (load) try {
            const std::vector<std::string_view> names(std::begin(kControlNames), std::end(kControlNames));
            bags = demo::ReadFormFile(*load, names);
        } catch (const std::exception& e) {
            std::cerr << "tarvik-qt demo: " << e.what() << '\n';
            return 1;
        }
    DemoWindow window(bags);
    window.show();
    // If the window does not become active within the wait's time limit, only the initial focus is
    // skipped; the demo still runs.
    if (QTest::qWaitForWindowActive(&window)) window.FocusFirst();
    return QApplication::exec();
}

}  // namespace tarvik::qtdemo
