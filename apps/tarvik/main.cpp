// tarvik: the project's one executable. `run` drives controls from a script,
// `demo` puts a person in front of them in the terminal.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <tarvik/platform/bag/file_io.hpp>
#include <tarvik/script/script_parser.hpp>
#include "ending_signals.hpp"
#include "script_host.hpp"

#ifdef _WIN32
// On Windows the scripted host is a container of the real server: no terminal demo.
#include <fcntl.h>
#include <io.h>

#include "win32/server_file.hpp"
#else
#include "demo.hpp"
#endif

namespace {

constexpr const char* kUsage =
    R"(usage: tarvik run FILE|-      run a script (- reads standard input)
)"
#ifdef _WIN32
    R"(       tarvik run --server OCX FILE|-  the same with the controls of another server file
)"
#else
    R"(       tarvik demo [--load FILE] a form with date controls in the terminal
)"
#endif
    R"(       tarvik help [COMMAND]     this text, or one command's (also COMMAND --help)
       tarvik --version          the version
)";

constexpr const char* kRunUsage = R"(usage: tarvik run FILE|-   run a script (- reads standard input)

Script commands (one a line; # starts a comment):
  today YYYY-MM-DD          fix today's date          locale dmy|mdy|ymd   date order
  mode run|design           the form's user mode      new T1               place a control
  load T1 FILE              place and load a bag      save T1 [FILE]       store (or print) its bag
  set T1.Prop VALUE         write a property          get T1.Prop          read a property
  call T1.Method [VALUE...] call a method             show T1              geometry, texts, states
  focus T1.Text2|T1|none    move the focus            type "text"          type characters
  key NAME [shift|ctrl|alt] press a key (Left Right Up Down Home End Delete Backspace Enter Esc Tab F1..F12)
  select T1.Text1 START [LENGTH]  place caret/selection   resize T1 WIDTH HEIGHT  size in twips
  on T1.Event COMMAND       run COMMAND on Change, KeyDown, KeyPress or KeyUp
  let ARG VALUE             inside a handler: set KeyAscii, KeyCode or Shift
Values: 15  -3  &HFF  2.5  "texto"  True  False  #1998-04-15#  Empty  Null  Missing
        Font("MS Sans Serif", 8.25, Bold)
Exit status: 0 the script ran to its end, 1 a line failed, 2 a bad command line.
)";

int Run(const std::string& file) {
    if (file == "-") {
        const int status =
            tarvik::host::RunScript(std::cin, "-", std::filesystem::current_path(), std::cout, std::cerr);
        // The stream takes a failed read for the end of the script.
        if (std::ferror(stdin)) {
            std::cerr << "-: cannot read the script\n";
            return 1;
        }
        return status;
    }
    std::istringstream in;
    try {
        in.str(tarvik::bag::ReadFileText(file));
    } catch (const tarvik::bag::FileError& e) {
        std::cerr << tarvik::host::ShownName(file) << ": cannot read the script: " << e.what() << '\n';
        return 1;
    }
    const std::filesystem::path base = std::filesystem::path(file).parent_path();
    return tarvik::host::RunScript(in, file, base.empty() ? std::filesystem::path(".") : base, std::cout, std::cerr);
}

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }

// A bad command line: what was wrong, where to look, status 2.
int Refuse(const std::string& prefix, const std::string& problem, const char* helpWord) {
    std::cerr << prefix << ": " << problem << " (" << helpWord << " says more)\n";
    return 2;
}

int RunCommand(const std::vector<std::string>& rest) {
    if (rest.size() == 1 && IsHelp(rest[0])) {
        std::cout << kRunUsage;
        return 0;
    }
    if (rest.empty())
        return Refuse("tarvik run", "expected a script FILE, or - for standard input", "tarvik run --help");
#ifdef _WIN32
    if (rest.size() == 3 && rest[0] == "--server") {
        tarvik::host::UseServerFile(rest[1]);
        return Run(rest[2]);
    }
#endif
    if (rest.size() > 1)
        return Refuse("tarvik run", "one script at a time, got " + tarvik::host::Excerpt(rest[1]) + " after it",
                      "tarvik run --help");
    if (rest[0].empty()) return Refuse("tarvik run", "the script's name is empty", "tarvik run --help");
    if (rest[0].size() > 1 && rest[0][0] == '-')
        return Refuse("tarvik run", "unknown option " + tarvik::host::Excerpt(rest[0]), "tarvik run --help");
    return Run(rest[0]);
}

// `tarvik help [COMMAND]`.
int Help(const std::vector<std::string>& rest) {
    if (rest.empty()) {
        std::cout << kUsage << '\n' << kRunUsage;
#ifndef _WIN32
        std::cout << '\n';
        return tarvik::demo::Main({"--help"});
#else
        return 0;
#endif
    }
    if (rest.size() == 1 && rest[0] == "run") return RunCommand({"--help"});
#ifndef _WIN32
    if (rest.size() == 1 && rest[0] == "demo") return tarvik::demo::Main({"--help"});
#endif
    return Refuse("tarvik help", "no command named " + tarvik::host::Excerpt(rest[0]), "tarvik --help");
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The transcript is UTF-8 with line feeds, byte for byte as on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Refuse("tarvik", "expected a command: run, demo or help", "tarvik --help");
    const std::string& word = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (word == "help" || IsHelp(word)) return Help(rest);
    if (word == "--version" && rest.empty()) {
        std::cout << "tarvik " << TARVIK_VERSION << '\n';
        return 0;
    }
#ifndef _WIN32
    if (word == "run") {
        tarvik::host::RemoveTemporariesOnEndingSignals();
        return RunCommand(rest);
    }
#else
    if (word == "run") return RunCommand(rest);
#endif
#ifndef _WIN32
    if (word == "demo") return tarvik::demo::Main(rest);
#endif
    if (word == "--version") return Refuse("tarvik --version", "takes no arguments", "tarvik --help");
    const char* kind = !word.empty() && word[0] == '-' ? "unknown option " : "unknown command ";
    return Refuse("tarvik", kind + tarvik::host::Excerpt(word), "tarvik --help");
}
