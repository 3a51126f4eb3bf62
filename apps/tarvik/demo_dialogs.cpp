// The message box, the one-line prompt and the help box, and the loop they share.
#include "apps/tarvik/demo_dialogs.hpp"

#include <algorithm>
#include <vector>

#include "apps/tarvik/demo_keys.hpp"
#include "apps/tarvik/demo_log.hpp"
#include "apps/tarvik/demo_text.hpp"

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
    if (!caption.empty()) Put(box.row - 1, box.col + 1, " " + std::string(caption) + " ", Paint{kDialog.fg, kDialog.bg, false, true}, box.cols - 2);
    return box;
}

void PutCentred(int row, const Box& box, std::string_view text, const Paint& paint) {
    Put(row, box.col + std::max(0, (box.cols - Cells(text)) / 2), text, paint, box.cols);
}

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
    const auto draw = [&] {
        const int width = std::clamp(Cells(text) + 4, 30, std::max(30, ScreenColumns() - 8));
        const std::vector<std::string> lines = Wrap(text, width - 4);
        const Box box = CentredBox(static_cast<int>(lines.size()) + 3, width, caption);
        for (std::size_t i = 0; i < lines.size(); ++i) Put(box.row + 1 + static_cast<int>(i), box.col + 2, lines[i], kDialog, box.cols - 4);
        PutCentred(box.row + box.rows - 1, box, kOk, kButton);
        return Caret{};
    };
    ModalLoop(backdrop, draw, [](const Key& key) { return IsEnter(key) || (key.kind == Key::Kind::Char && key.ch == kEsc); });
}

std::optional<std::string> Prompt(const Backdrop& backdrop, std::string_view title, std::string_view label,
                                  std::string initial, int maxChars) {
    std::string input = std::move(initial);
    std::optional<std::string> answer;
    const auto draw = [&] {
        const int width = std::max(Cells(label) + 4, std::min(maxChars, 60) + 6);
        const Box box = CentredBox(5, width, title);
        Put(box.row + 1, box.col + 2, label, kDialog, box.cols - 4);
        const int field = box.cols - 4;
        const int shown = std::min(Cells(input), field - 1);
        const std::string_view text = input;
        Put(box.row + 2, box.col + 2, Padded(text.substr(BytesOfCells(text, Cells(text) - shown)), field),
            Paint{.fg = Ink::White, .bg = Ink::Blue});
        Put(box.row + 4, box.col + 2, "Enter: accept   Esc: cancel   ^U: clear", Paint{kDialog.fg, kDialog.bg, false, false, false, true}, field);
        return Caret{box.row + 2, box.col + 2 + shown};
    };
    const auto onKey = [&](const Key& key) {
        if (IsEnter(key)) {
            answer = input;
            return true;
        }
        if (key.kind == Key::Kind::Char && key.ch == kEsc) return true;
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

void HelpBox(const Backdrop& backdrop) {
    const auto draw = [&] {
        const std::span<const Setting> settings = Settings();
        const std::span<const CommandKey> commands = CommandKeys();
        const std::vector<std::pair<std::string, std::string>> editing{
            {"0-9", "digits into the box"},
            {"a-z . -", "cancelled by the control"},
            {"Left Right", "caret; at an edge, next box"},
            {"Home End", "caret to start, to end"},
            {"Del BkSp", "delete after, before caret"},
        };
        const int rows = static_cast<int>(std::max(settings.size(), commands.size() - 1 + editing.size())) + 2;
        const Box box = CentredBox(rows, 76, "tarvik demo keys");
        int row = box.row + 1;
        for (const Setting& s : settings) {
            Put(row, box.col + 1, Padded(s.key, 4), Paint{kDialog.fg, kDialog.bg, true}, 4);
            Put(row++, box.col + 6, std::string(s.property) + (s.property == kAskedSetting ? " (asks for it)" : ""), kDialog, 28);
        }
        row = box.row + 1;
        const int right = box.col + 36;
        for (const CommandKey& c : commands) {
            if (c.command == Command::None) continue;
            Put(row, right, Padded(c.key, 6), Paint{kDialog.fg, kDialog.bg, true}, 6);
            Put(row++, right + 7, c.meaning, kDialog, box.cols - 44);
        }
        for (const auto& [key, meaning] : editing) {
            Put(row, right, Padded(key, 10), Paint{kDialog.fg, kDialog.bg, true}, 10);
            Put(row++, right + 11, meaning, kDialog, box.cols - 47);
        }
        return Caret{};
    };
    ModalLoop(backdrop, draw, [](const Key& key) { return IsEnter(key) || (key.kind == Key::Kind::Char && key.ch == kEsc); });
}

}  // namespace tarvik::demo
