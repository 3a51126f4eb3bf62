// Painting cells: texts, areas, lines and rings, in colour where the terminal has it.
#include <algorithm>
#include <cstring>
#include <langinfo.h>
#include <map>
#include <string>
#include <utility>

#include "demo_terminal.hpp"
#include "demo_text.hpp"

// curses.h reads this macro while it is being included, so it must be defined first.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace tarvik::demo {
namespace {

struct Lines {
    const char *horizontal, *vertical, *topLeft, *topRight, *bottomLeft, *bottomRight;
};
constexpr Lines kSingle{"─", "│", "┌", "┐", "└", "┘"};
constexpr Lines kDouble{"═", "║", "╔", "╗", "╚", "╝"};
constexpr Lines kAsciiSingle{"-", "|", "+", "+", "+", "+"};
constexpr Lines kAsciiDouble{"=", "H", "#", "#", "#", "#"};

bool DrawsUtf8() noexcept {
    // The codeset is asked for once and kept, so the program's locale must be set before the first
    // line is drawn; a later change has no effect here.
    static const bool utf8 = [] {
        const char* codeset = nl_langinfo(CODESET);
        return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    }();
    return utf8;
}

const Lines& LinesOf(LineStyle style) noexcept {
    if (DrawsUtf8()) return style == LineStyle::Double ? kDouble : kSingle;
    return style == LineStyle::Double ? kAsciiDouble : kAsciiSingle;
}

// Colour pairs are made as they are first asked for; a terminal has few.
short PairOf(Ink fg, Ink bg) {
    static std::map<std::pair<int, int>, short> pairs;
    const std::pair<int, int> key{static_cast<int>(fg), static_cast<int>(bg)};
    if (const auto found = pairs.find(key); found != pairs.end()) return found->second;
    // Pair 0 is the terminal's own, so the numbers start at 1.
    const short next = static_cast<short>(pairs.size() + 1);
    // With 64 pairs, 1 to 63 can be made; a further combination is drawn in pair 0 and not
    // remembered.
    if (next >= COLOR_PAIRS) return 0;
    init_pair(next, static_cast<short>(fg), static_cast<short>(bg));
    pairs.emplace(key, next);
    return next;
}

attr_t Attributes(const Paint& paint) {
    attr_t attributes = A_NORMAL;
    bool reverse = paint.reverse;
    if (has_colors()) {
        if (paint.fg != Ink::Default || paint.bg != Ink::Default) attributes |= COLOR_PAIR(PairOf(paint.fg, paint.bg));
    } else if (paint.bg != Ink::Default) {
        // Without colour a background shows as reverse video. Text already reversed turns back to
        // normal, so that it still stands out.
        reverse = !reverse;
    }
    if (reverse) attributes |= A_REVERSE;
    if (paint.bold) attributes |= A_BOLD;
    if (paint.underline) attributes |= A_UNDERLINE;
    if (paint.dim) attributes |= A_DIM;
    return attributes;
}

}  // namespace

void Put(int row, int col, std::string_view text, const Paint& paint, int maxCells) {
    if (row < 0 || row >= LINES || col >= COLS) return;
    int cells = std::min(Cells(text), maxCells);
    // A text starting left of the screen loses its hidden cells: "abcdef" at column -3 becomes
    // "def" at column 0. The hidden cells count towards maxCells.
    if (col < 0) {
        const int skipped = -col;
        if (skipped >= cells) return;
        text.remove_prefix(BytesOfCells(text, skipped));
        cells -= skipped;
        col = 0;
    }
    cells = std::min(cells, COLS - col);
    if (cells <= 0) return;
    // mvaddstr needs a text ended by a null character, which a string_view does not promise.
    const std::string clipped(Clip(text, cells));
    attrset(Attributes(paint));
    mvaddstr(row, col, clipped.c_str());
    attrset(A_NORMAL);
}

void Fill(int row, int col, int rows, int cols, const Paint& paint) {
    // A negative count cast to size_t would ask for a huge string.
    if (cols <= 0) return;
    const std::string blanks(static_cast<std::size_t>(cols), ' ');
    for (int r = row; r < row + rows; ++r) Put(r, col, blanks, paint);
}

// The arguments give the area inside, and the frame lies one cell outside it: an area of 3 rows at
// row 5 has its edges on rows 4 and 8.
void Ring(int row, int col, int rows, int cols, LineStyle style, const Paint& paint) {
    const Lines& lines = LinesOf(style);
    std::string edge;
    for (int i = 0; i < cols; ++i) edge += lines.horizontal;
    Put(row - 1, col - 1, std::string(lines.topLeft) + edge + lines.topRight, paint);
    Put(row + rows, col - 1, std::string(lines.bottomLeft) + edge + lines.bottomRight, paint);
    for (int r = row; r < row + rows; ++r) {
        Put(r, col - 1, lines.vertical, paint);
        Put(r, col + cols, lines.vertical, paint);
    }
}

void HorizontalLine(int row, int col, int cols, const Paint& paint) {
    std::string line;
    for (int i = 0; i < cols; ++i) line += LinesOf(LineStyle::Single).horizontal;
    Put(row, col, line, paint);
}

void ClearScreen() {
    attrset(A_NORMAL);
    // Clears curses' own copy of the screen; the terminal follows at the next refresh.
    erase();
}

// Makes the next refresh send the whole screen instead of only what changed, for a terminal that
// no longer shows what curses believes.
void RepaintAll() { clearok(curscr, TRUE); }

void Present(int caretRow, int caretCol) {
    if (caretRow >= 0 && caretRow < LINES && caretCol >= 0 && caretCol < COLS) {
        // The caret is placed after all painting, since each text drawn moves the cursor too.
        move(caretRow, caretCol);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

}  // namespace tarvik::demo
