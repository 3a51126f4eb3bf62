#pragma once
// The terminal: the curses session and its restoring, quitting by signal, keys,
// and painting cells. Nothing else in the demo includes curses.
#include <climits>
#include <cstdint>
#include <string_view>

namespace tarvik::demo {

// ---- The session
class Terminal {
public:
    // Full screen, raw keys (Ctrl+C, Ctrl+S and Ctrl+O reach the demo as keys).
    // Throws std::runtime_error when standard input or output is no terminal.
    Terminal();
    // Gives the terminal back as it was, also while an exception unwinds.
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
};

inline constexpr int kMinColumns = 80;
inline constexpr int kMinRows = 24;
int ScreenRows() noexcept;
int ScreenColumns() noexcept;
bool ScreenTooSmall() noexcept;

// SIGINT, SIGTERM and SIGHUP, and Ctrl+C as a key, ask the demo to end; the
// loops that wait for keys look here and return.
void InstallQuitSignals();
bool QuitRequested() noexcept;
// Ctrl+C typed: the terminal delivers no SIGINT in raw mode, so the key counts as one.
void RequestQuit() noexcept;
// The signal that asked the demo to end (SIGINT for Ctrl+C), or 0.
int QuitSignal() noexcept;

// Ctrl+Z: the terminal given back as it was, the process stopped as the shell's job control
// expects, and on resuming (fg) the terminal taken again at its size now. Where nobody can
// resume it (a process group no shell controls), it goes on at once.
void SuspendTerminal();

// ---- Keys
struct Key {
    enum class Kind { None, Char, Special, Resize };
    Kind kind = Kind::None;
    char32_t ch = 0;  // Char: the character, control characters included
    int code = 0;     // Special: one of the codes below
};
// Waits a tenth of a second at most; Kind::None when nothing came.
Key ReadKey();

namespace keys {
extern const int Left, Right, Up, Down, Home, End, Delete, Backspace, Enter, BackTab;
int Function(int n) noexcept;  // F1..F12
}  // namespace keys
inline constexpr char32_t Ctrl(char letter) noexcept { return static_cast<char32_t>(letter & 0x1F); }
inline constexpr char32_t kEsc = 27;

// ---- Painting
enum class Ink : int8_t { Default = -1, Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };
struct Paint {
    Ink fg = Ink::Default;
    Ink bg = Ink::Default;
    bool reverse = false;
    bool bold = false;
    bool underline = false;
    bool dim = false;
};
// Where the terminal has no colours, a background other than Default shows as reverse video.
void Put(int row, int col, std::string_view text, const Paint& paint, int maxCells = INT_MAX);
void Fill(int row, int col, int rows, int cols, const Paint& paint);
enum class LineStyle { Single, Double };
// A ring of lines around the area of `rows` by `cols` cells at (row, col).
void Ring(int row, int col, int rows, int cols, LineStyle style, const Paint& paint);
void HorizontalLine(int row, int col, int cols, const Paint& paint);
void ClearScreen();
// The next Present paints every cell again (after something else wrote on the terminal).
void RepaintAll();
// Shows the caret at a cell, or hides it (row < 0), then brings the screen up to date.
void Present(int caretRow, int caretCol);

}  // namespace tarvik::demo
