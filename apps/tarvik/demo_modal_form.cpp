// A modal form of the server's own (the About form), drawn from its elements.
// Its texts are in a proportional font whose average character is narrower than
// a digit, so columns here are 85 twips: at 105 its labels would not hold their
// captions. Rows stay 195 twips. The form is centred on the terminal.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <tarvik/platform/key_codes.hpp>
#include "demo_dialogs.hpp"
#include "demo_log.hpp"
#include "demo_text.hpp"

namespace tarvik::demo {
namespace {

using platform::FormElement;

constexpr double kFormTwipsPerColumn = 85;

int FormColumns(Twips x) noexcept { return static_cast<int>(std::lround(x / kFormTwipsPerColumn)); }

struct Cell {
    int row, col;
};

// Where an element's container stands on the form, in twips.
std::pair<Twips, Twips> ContainerOrigin(const platform::Form& form, const FormElement& e, int depth = 0) {
    if (e.container.empty() || depth > 8) return {0, 0};
    for (const FormElement& c : form.Elements()) {
        if (c.name == e.container && c.index < 0) {
            const auto [left, top] = ContainerOrigin(form, c, depth + 1);
            return {left + c.left, top + c.top};
        }
    }
    return {0, 0};
}

Paint InkFor(const FormElement& e) {
    const Ink bg = InkOf(e.backColor);
    Ink fg = InkOf(e.foreColor);
    if (fg == bg) fg = TextInkOn(bg);
    return Paint{.fg = fg, .bg = bg, .bold = e.font && e.font->bold};
}

void DrawLabel(const FormElement& e, Cell at, int rows, int cols) {
    const Paint ink = InkFor(e);
    Fill(at.row, at.col, rows, cols, ink);
    const std::vector<std::string> lines = Wrap(e.caption, std::max(1, cols));
    for (int i = 0; i < rows && i < static_cast<int>(lines.size()); ++i) {
        const int free = std::max(0, cols - Cells(lines[i]));
        const int shift = e.alignment == 1 ? free : e.alignment == 2 ? free / 2 : 0;
        Put(at.row + i, at.col + shift, lines[i], ink, cols - shift);
    }
}

void DrawLine(const platform::Form& form, const FormElement& e, Cell origin, int formCols) {
    const auto [left, top] = ContainerOrigin(form, e);
    const int row = origin.row + Rows(top + e.top);
    const int from = origin.col + FormColumns(left + std::min(e.left, e.width));
    const int to = origin.col + std::min(FormColumns(left + std::max(e.left, e.width)), formCols);
    Paint ink{.fg = InkOf(e.foreColor), .bg = Ink::White};
    if (ink.fg == ink.bg) ink.fg = Ink::Black;
    if (Rows(top + e.top) == Rows(top + e.height)) HorizontalLine(row, from, to - from, ink);
}

void DrawButton(const FormElement& e, Cell at, int rows, int cols) {
    const std::string face = "[ " + e.caption + " ]";
    const int row = at.row + std::max(0, rows - 1) / 2;
    Put(row, at.col + std::max(0, (cols - Cells(face)) / 2), face,
        Paint{.fg = Ink::Black, .bg = Ink::White, .reverse = e.isDefault}, cols);
}

void DrawElement(const platform::Form& form, const FormElement& e, Cell origin, int formCols) {
    if (e.kind == FormElement::Kind::Line) return DrawLine(form, e, origin, formCols);
    const auto [left, top] = ContainerOrigin(form, e);
    const Cell at{origin.row + Rows(top + e.top), origin.col + FormColumns(left + e.left)};
    const int rows = std::max(1, Rows(e.height));
    const int cols = std::min(FormColumns(e.width), origin.col + formCols - at.col);
    switch (e.kind) {
    case FormElement::Kind::PictureBox:
        Fill(at.row, at.col, rows, cols, InkFor(e));
        if (!e.container.empty() && rows >= 2 && cols >= 2)
            Ring(at.row + 1, at.col + 1, rows - 2, cols - 2, LineStyle::Single, InkFor(e));
        break;
    case FormElement::Kind::Label: DrawLabel(e, at, rows, cols); break;
    case FormElement::Kind::CommandButton: DrawButton(e, at, rows, cols); break;
    case FormElement::Kind::Line: break;
    }
}

}  // namespace

void RunModalForm(const Backdrop& backdrop, platform::Form& form) {
    const auto draw = [&] {
        const int cols = FormColumns(form.Width()), rows = Rows(form.Height());
        // Inside a frame of its own, a cell from the form behind it, which would otherwise run into its edges.
        const Cell origin{std::max(2, (ScreenRows() - rows) / 2), std::max(2, (ScreenColumns() - cols) / 2)};
        const Paint sheet{.fg = Ink::Black, .bg = Ink::White};
        Fill(origin.row - 2, origin.col - 2, rows + 4, cols + 4, Paint{});
        Fill(origin.row - 1, origin.col - 1, rows + 2, cols + 2, sheet);
        Ring(origin.row, origin.col, rows, cols, LineStyle::Double, sheet);
        for (const FormElement& e : form.Elements()) DrawElement(form, e, origin, cols);
        return Caret{};
    };
    const auto onKey = [&](const Key& key) {
        if (IsEnter(key)) form.KeyPress(platform::keys::kEnter);
        if (key.kind == Key::Kind::Char && key.ch == kEsc) form.KeyPress(platform::keys::kEscape);
        return !form.IsLoaded();
    };
    ModalLoop(backdrop, draw, onKey);
}

}  // namespace tarvik::demo
