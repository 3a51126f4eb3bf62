#include "demo_terminal.hpp"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace tarvik::demo {
namespace {

volatile std::sig_atomic_t quitSignal = 0;
SCREEN* screen = nullptr;

extern "C" void OnQuitSignal(int signal) { quitSignal = signal; }

bool Utf8Locale() noexcept {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The control's texts are UTF-8. Only the character type is taken from the
// environment: numbers and dates keep the conversions' own rules.
void UseUtf8Characters() {
    std::setlocale(LC_CTYPE, "");
    if (!Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The demo draws a whole screen: a terminal that cannot place the cursor (TERM=dumb,
// an editor's shell buffer) would show garbage, so it is refused before anything is drawn.
void CheckCanPlaceCursor() {
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0')
        throw std::runtime_error("TERM is not set: the demo needs to know the terminal (such as TERM=xterm-256color)");
    const std::string term = std::string("TERM=") + name;
    int status = 0;
    if (setupterm(name, STDOUT_FILENO, &status) != OK)
        throw std::runtime_error(term + ": this system has no description of that terminal");
    char* const cup = tigetstr("cup");
    const bool places = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!places)
        throw std::runtime_error(term + ": this terminal cannot place the cursor, and the demo draws a whole "
                                        "screen; use one that can (such as TERM=xterm-256color)");
}

}  // namespace

Terminal::Terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("needs a terminal: standard input and output must be one");
    CheckCanPlaceCursor();
    UseUtf8Characters();
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) throw std::runtime_error("cannot use this terminal (is TERM set?)");
    set_term(screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(40);
    timeout(100);
    curs_set(0);
    if (has_colors()) {
        start_color();
        use_default_colors();
    }
}

Terminal::~Terminal() {
    endwin();
    if (screen != nullptr) delscreen(screen);
    screen = nullptr;
}

int ScreenRows() noexcept { return LINES; }
int ScreenColumns() noexcept { return COLS; }
bool ScreenTooSmall() noexcept { return COLS < kMinColumns || LINES < kMinRows; }

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a waiting read returns and the loop sees the flag
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool QuitRequested() noexcept { return quitSignal != 0; }
void RequestQuit() noexcept {
    if (quitSignal == 0) quitSignal = SIGINT;
}

int QuitSignal() noexcept { return quitSignal; }

void SuspendTerminal() {
    def_prog_mode();
    endwin();
    std::fflush(stdout);
    // Stopped by the signal's own action, whatever handler curses keeps for it.
    struct sigaction standard {
    }, previous{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, &previous);
    sigset_t stop, mask;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, &mask);
    std::raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
    reset_prog_mode();
    // The terminal may have been resized while the demo was stopped.
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != LINES || size.ws_col != COLS))
        resizeterm(size.ws_row, size.ws_col);
}

Key ReadKey() {
    wint_t ch = 0;
    const int got = get_wch(&ch);
    if (got == ERR) return {};
    if (got == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) return Key{Key::Kind::Resize};
        return Key{Key::Kind::Special, 0, static_cast<int>(ch)};
    }
    if (ch == Ctrl('C')) RequestQuit();
    return Key{Key::Kind::Char, static_cast<char32_t>(ch)};
}

namespace keys {
const int Left = KEY_LEFT, Right = KEY_RIGHT, Up = KEY_UP, Down = KEY_DOWN, Home = KEY_HOME, End = KEY_END,
          Delete = KEY_DC, Backspace = KEY_BACKSPACE, Enter = KEY_ENTER, BackTab = KEY_BTAB;
int Function(int n) noexcept { return KEY_F(n); }
}  // namespace keys

}  // namespace tarvik::demo
