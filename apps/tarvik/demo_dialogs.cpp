// The message box, the one-line prompt and the help box, and the loop they share.
#include "demo_dialogs.hpp"

#include <algorithm>
#include <vector>

#include "demo_keys.hpp"
#include "demo_log.hpp"
#include "demo_text.hpp"

namespace tarvik::demo {
namespace {

constexpr Paint kDialog{.fg = Ink::Black, .bg = Ink::White};
constexpr Paint kButton{.fg = Ink::Black, .bg = Ink::White, .reverse = true};
constexpr std::string_view kOk = "[ Aceptar ]";

struct Box {
    int row, col, rows, cols;  // the inside, within the ring
};

// A box of `rows` by `cols` inside cells, centred, clipped to the screen.
Box CentredBox(int rows, int cols, std::string_view caption) {
    cols = std::min(cols, ScreenColumns() - 4);
    rows = std::min(rows, ScreenRows() - 2);
    const Box box{(ScreenRows() - rows) / 2, (ScreenColumns() - cols) / 2, rows, cols};
    Fill(box.row - 1, box.col - 1, box.rows + 2, box.cols + 2, kDialog);
    Ring(box.row, box.col, box.rows, box.cols, LineStyle::Single, kDialog);
    if (!caption.empty())
        Put(box.row - 1, box.col + 1, " " + std::string(caption) + " ", Paint{kDialog.fg, kDialog.bg, false, true},
            box.cols - 2);
    return box;
}

void PutCentred(int row, const Box& box, std::string_view text, const Paint& paint) {
    Put(row, box.col + std::max(0, (box.cols - Cells(text)) / 2), text, paint, box.cols);
}

// The widest line of a text, in cells.
int WidestLine(std::string_view text) {
    int widest = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, Cells(text.substr(start, end - start)));
        start = end + 1;
    }
    return widest;
}

// A text wrapped inside a box that fits the screen (a text too long for it is
// cut, and says so), with a row of buttons under it; the first is the default.
void DrawTextBox(std::string_view text, int widest, std::string_view caption,
                 std::initializer_list<std::string_view> buttons) {
    const int width = std::clamp(widest + 4, 30, std::max(30, ScreenColumns() - 8));
    const int room = std::max(1, ScreenRows() - 2 - 3);
    const std::vector<std::string> lines = WrapInRows(text, width - 4, static_cast<std::size_t>(room));
    const Box box = CentredBox(static_cast<int>(lines.size()) + 3, width, caption);
    for (std::size_t i = 0; i < lines.size(); ++i)
        Put(box.row + 1 + static_cast<int>(i), box.col + 2, lines[i], kDialog, box.cols - 4);
    int cells = 0;
    for (const std::string_view b : buttons) cells += Cells(b) + 2;
    int col = box.col + std::max(0, (box.cols - cells + 2) / 2);
    bool first = true;
    for (const std::string_view b : buttons) {
        Put(box.row + box.rows - 1, col, b, first ? kButton : kDialog, box.cols);
        col += Cells(b) + 2;
        first = false;
    }
}

bool IsChar(const Key& key, char32_t c) noexcept { return key.kind == Key::Kind::Char && key.ch == c; }

}  // namespace

bool IsEnter(const Key& key) noexcept {
    return (key.kind == Key::Kind::Char && (key.ch == '\r' || key.ch == '\n')) ||
           (key.kind == Key::Kind::Special && key.code == keys::Enter);
}

void ModalLoop(const Backdrop& backdrop, const std::function<Caret()>& draw,
               const std::function<bool(const Key&)>& onKey) {
    bool redraw = true;
    while (!QuitRequested()) {
        if (redraw) {
            backdrop();
            const Caret caret = ScreenTooSmall() ? Caret{} : draw();
            Present(caret.row, caret.col);
        }
        const Key key = ReadKey();
        redraw = key.kind != Key::Kind::None;
        if (key.kind == Key::Kind::Char || key.kind == Key::Kind::Special) {
            if (onKey(key)) return;
        }
    }
}

void MessageBox(const Backdrop& backdrop, std::string_view text, std::string_view caption) {
    const int widest = WidestLine(text);
    const auto draw = [&] {
        DrawTextBox(text, widest, caption, {kOk});
        return Caret{};
    };
    ModalLoop(backdrop, draw, [](const Key& key) { return IsEnter(key) || IsChar(key, kEsc); });
}

bool Ask(const Backdrop& backdrop, std::string_view text, std::string_view caption, std::string_view yes,
         std::string_view no) {
    const int widest = WidestLine(text);
    const std::string yesButton = "[ y: " + std::string(yes) + " ]", noButton = "[ n: " + std::string(no) + " ]";
    bool answer = false;
    const auto draw = [&] {
        DrawTextBox(text, widest, caption, {noButton, yesButton});
        return Caret{};
    };
    const auto onKey = [&](const Key& key) {
        answer = IsChar(key, 'y') || IsChar(key, 'Y');
        return answer || IsChar(key, 'n') || IsChar(key, 'N') || IsChar(key, kEsc) || IsEnter(key);
    };
    ModalLoop(backdrop, draw, onKey);
    return answer;
}

std::optional<std::string> Prompt(const Backdrop& backdrop, std::string_view title, std::string_view label,
                                  std::string initial, int maxChars, bool replaceInitial) {
    std::string input = std::move(initial);
    // Shown selected: the first key that edits replaces it.
    bool selected = replaceInitial && !input.empty();
    std::optional<std::string> answer;
    const auto draw = [&] {
        const int width = std::max(Cells(label) + 4, std::min(maxChars, 60) + 6);
        const Box box = CentredBox(5, width, title);
        Put(box.row + 1, box.col + 2, label, kDialog, box.cols - 4);
        const int field = box.cols - 4;
        const int shown = std::min(Cells(input), field - 1);
        const std::string_view text = input;
        const Paint fieldInk{.fg = Ink::White, .bg = Ink::Blue};
        Put(box.row + 2, box.col + 2, Padded({}, field), fieldInk);
        Put(box.row + 2, box.col + 2, text.substr(BytesOfCells(text, Cells(text) - shown)),
            Paint{.fg = fieldInk.fg, .bg = fieldInk.bg, .reverse = selected}, field);
        Put(box.row + 4, box.col + 2, "Enter: accept   Esc: cancel   ^U: clear",
            Paint{kDialog.fg, kDialog.bg, false, false, false, true}, field);
        return Caret{box.row + 2, box.col + 2 + shown};
    };
    const auto onKey = [&](const Key& key) {
        if (IsEnter(key)) {
            answer = input;
            return true;
        }
        if (key.kind == Key::Kind::Char && key.ch == kEsc) return true;
        const bool edits = (key.kind == Key::Kind::Char && (key.ch >= 32 || key.ch == 8 || key.ch == Ctrl('U'))) ||
                           (key.kind == Key::Kind::Special && key.code == keys::Backspace);
        if (selected && edits) {
            input.clear();
            selected = false;
            if (key.kind == Key::Kind::Special || key.ch < 32 || key.ch == 127) return false;
        }
        if (key.kind == Key::Kind::Char && key.ch == Ctrl('U')) {
            input.clear();
            return false;
        }
        const bool backspace = (key.kind == Key::Kind::Special && key.code == keys::Backspace) ||
                               (key.kind == Key::Kind::Char && (key.ch == 8 || key.ch == 127));
        if (backspace) {
            if (!input.empty()) input.erase(BytesOfCells(input, Cells(input) - 1));
        } else if (key.kind == Key::Kind::Char && key.ch >= 32 && Cells(input) < maxChars) {
            input += Utf8(key.ch);
        }
        return false;
    };
    ModalLoop(backdrop, draw, onKey);
    return answer;
}

// What a newcomer may look for and not find: the control leaves it out on purpose.
constexpr std::string_view kNotDone =
    "The control does not, by design: move on by itself when a box is full (Right at the end of a box "
    "moves on), step a value with Up or Down, or take the mouse.";
constexpr std::string_view kCloses = "Enter or Esc closes this box";

void HelpBox(const Backdrop& backdrop) {
    const auto draw = [&] {
        const std::span<const Setting> settings = Settings();
        const std::span<const CommandKey> commands = CommandKeys();
        // The editing keys fill both columns under the others, so that the box fits 80 by 24.
        using Items = std::vector<std::pair<std::string, std::string>>;
        const Items editingLeft{
            {"0-9", "digits into the box"},
            {"a-z . -", "the control cancels"},
            {"Home End", "caret to start, to end"},
        };
        const Items editingRight{
            {"Left Right", "caret; at an edge, next box"},
            {"Del BkSp", "delete after, before caret"},
        };
        constexpr int kWidth = 76;
        const std::vector<std::string> notes = Wrap(kNotDone, kWidth - 2);
        const int keyRows =
            static_cast<int>(std::max(settings.size() + editingLeft.size(), commands.size() - 1 + editingRight.size()));
        const int rows = keyRows + 2 + static_cast<int>(notes.size()) + 2;
        const Box box = CentredBox(rows, kWidth, "tarvik demo keys");
        int below = box.row + 1 + keyRows + 1;
        for (const std::string& note : notes) Put(below++, box.col + 1, note, kDialog, box.cols - 2);
        PutCentred(below + 1, box, kCloses, Paint{kDialog.fg, kDialog.bg, false, false, false, true});
        int row = box.row + 1;
        for (const Setting& s : settings) {
            Put(row, box.col + 1, Padded(s.key, 4), Paint{kDialog.fg, kDialog.bg, true}, 4);
            Put(row++, box.col + 6, std::string(s.property) + (s.property == kAskedSetting ? " (asks for it)" : ""),
                kDialog, 28);
        }
        const auto editingItems = [&](const Items& items, int col, int cells) {
            for (const auto& [key, meaning] : items) {
                Put(row, col, Padded(key, 10), Paint{kDialog.fg, kDialog.bg, true}, 10);
                Put(row++, col + 11, meaning, kDialog, cells - 11);
            }
        };
        editingItems(editingLeft, box.col + 1, 34);
        row = box.row + 1;
        const int right = box.col + 36;
        for (const CommandKey& c : commands) {
            if (c.command == Command::None) continue;
            Put(row, right, Padded(c.key, 6), Paint{kDialog.fg, kDialog.bg, true}, 6);
            Put(row++, right + 7, c.meaning, kDialog, box.cols - 44);
        }
        editingItems(editingRight, right, box.cols - 36);
        return Caret{};
    };
    ModalLoop(backdrop, draw, [](const Key& key) { return IsEnter(key) || IsChar(key, kEsc); });
}

}  // namespace tarvik::demo
