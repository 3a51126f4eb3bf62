// tarvik: the project's one executable. `run` drives controls from a script,
// `demo` puts a person in front of them in the terminal.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "apps/tarvik/script_host.hpp"

#ifdef _WIN32
// On Windows the scripted host is a container of the real server: no terminal demo.
#include <fcntl.h>
#include <io.h>

#include "apps/tarvik/win32/server_file.hpp"
#elif __has_include("apps/tarvik/demo.hpp")
#include "apps/tarvik/demo.hpp"
#define TARVIK_HAS_DEMO 1
#endif

namespace {

constexpr const char* kUsage = R"(usage: tarvik run FILE|-      run a script (- reads standard input)
)"
#ifdef _WIN32
R"(       tarvik run --server OCX FILE|-  the same with the controls of another server file
)"
#else
R"(       tarvik demo [--load FILE] a form with date controls in the terminal
)"
#endif
R"(       tarvik --help             this text
       tarvik --version          the version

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
Values: 15  -3  &HFF  2.5  "texto"  True  False  #1998-04-15#  Empty  Font("MS Sans Serif", 8.25, Bold)
Exit status: 0 the script ran to its end, 1 a line failed, 2 a bad command line.
)";

int Run(const std::string& file) {
    if (file == "-") return tarvik::host::RunScript(std::cin, "-", std::filesystem::current_path(), std::cout, std::cerr);
    std::ifstream in(file);
    if (!in) {
        std::cerr << file << ": cannot read the script\n";
        return 1;
    }
    const std::filesystem::path base = std::filesystem::path(file).parent_path();
    return tarvik::host::RunScript(in, file, base.empty() ? std::filesystem::path(".") : base, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The transcript is UTF-8 with line feeds, byte for byte as on every system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "tarvik " << TARVIK_VERSION << '\n';
        return 0;
    }
    if (args.size() == 2 && args[0] == "run") return Run(args[1]);
#ifdef _WIN32
    if (args.size() == 4 && args[0] == "run" && args[1] == "--server") {
        tarvik::host::UseServerFile(args[2]);
        return Run(args[3]);
    }
#endif
#ifdef TARVIK_HAS_DEMO
    if (!args.empty() && args[0] == "demo") return tarvik::demo::Main({args.begin() + 1, args.end()});
#endif
    std::cerr << kUsage;
    return 2;
}
