// `tarvik demo`: the command line, today's date, and the terminal's lifetime.
#include "demo.hpp"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include <tarvik/platform/conversions.hpp>
#include <tarvik/platform/error.hpp>
#include <tarvik/script/demo_form_file.hpp>
#include <tarvik/script/script_parser.hpp>
#include "demo_app.hpp"

namespace tarvik::demo {
namespace {

constexpr const char* kUsage = R"(usage: tarvik demo [--load FILE]   a form with two date controls in the terminal
  --load FILE   start from a form file that the demo saved (Ctrl+S)
Environment: TARVIK_TODAY=YYYY-MM-DD fixes today's date. F1 in the demo lists its keys;
Ctrl+Q quits (asking first when the form has changes not saved), Ctrl+C quits at once
(status 130), Ctrl+Z suspends the demo until the shell resumes it (fg).
)";

// Status 2 marks a wrong command line; failures after the arguments are accepted return 1.
int Refuse(const std::string& problem) {
    std::cerr << "tarvik demo: " << problem << " (tarvik demo --help says more)\n";
    return 2;
}

// Takes digits only, so a sign, a space or an empty text gives no value. There is no overflow
// check: the callers pass at most four characters.
std::optional<int> Digits(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return text.empty() ? std::nullopt : std::optional<int>(value);
}

// TARVIK_TODAY=YYYY-MM-DD fixes today's date, so that a run can be repeated.
bool FixToday(std::string& problem) {
    const char* value = std::getenv("TARVIK_TODAY");
    // Unset and empty both mean that no date is fixed, which is no error.
    if (value == nullptr || *value == '\0') return true;
    const std::string_view text(value);
    // Set before the checks so that each early return below leaves the message in place; only
    // success clears it.
    problem = "TARVIK_TODAY: expected a date as YYYY-MM-DD, got '" + std::string(text) + "'";
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const auto year = Digits(text.substr(0, 4)), month = Digits(text.substr(5, 2)), day = Digits(text.substr(8, 2));
    if (!year || !month || !day) return false;
    try {
        const Date date = conv::DateSerial(*year, *month, *day);
        // Splitting the serial again exposes a carried date: 2024-02-30 comes back as 2024-03-01,
        // so the month differs and the text is refused.
        const conv::YearMonthDay parts = conv::Split(date);
        // DateSerial carries a day 30 of February into March; such a date is no date here.
        if (parts.year != *year || parts.month != *month || parts.day != *day) return false;
        conv::CurrentSettings().fixedToday = date;
    } catch (const Error&) {
        return false;
    }
    problem.clear();
    return true;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
    std::optional<std::filesystem::path> load;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "--load") {
        load = args[1];
    } else if (args.size() == 1 && args[0] == "--load") {
        return Refuse("--load needs a FILE");
    } else if (!args.empty()) {
        const bool option = args[0].size() > 1 && args[0][0] == '-';
        // With --load first, the sizes 1 and 2 are already handled, so a third argument exists and
        // is the surplus one: "--load a b" reports b. Otherwise the first argument is at fault. A
        // lone "-" counts as an argument, not an option.
        const std::size_t bad = args[0] == "--load" ? 2 : 0;
        return Refuse(std::string(option && bad == 0 ? "unknown option " : "unexpected argument ") +
                      host::Excerpt(args[bad]));
    }
    std::string problem;
    // Today's date is settled before the App is made and started, so the form's controls start
    // under the fixed date.
    if (!FixToday(problem)) {
        std::cerr << "tarvik demo: " << problem << '\n';
        return 1;
    }
    // Without --load the bags stay empty and Start gets them as they are.
    FormBags bags;
    if (load) {
        try {
            bags = ReadFormFile(*load, ControlNames());
        } catch (const FormFileError& e) {
            // The file's own bytes reach the message: escaped and bounded, never raw on the terminal.
            std::cerr << "tarvik demo: " << host::Printable(e.what()) << '\n';
            return 1;
        }
    }
    App app(load.value_or(std::filesystem::path(kDefaultFormFile)));
    if (!app.Start(bags, problem)) {
        std::cerr << "tarvik demo: " << (load ? host::ShownName(load->string()) : std::string("the form")) << ": "
                  << host::Printable(problem) << '\n';
        return 1;
    }
    InstallQuitSignals();
    try {
        // The terminal lives only inside this block. Start's errors are printed before it exists,
        // and an exception from Run destroys it before the handler prints, so the messages do not
        // land on the demo's screen.
        const Terminal terminal;
        return app.Run();
    } catch (const std::exception& e) {
        std::cerr << "tarvik demo: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace tarvik::demo
