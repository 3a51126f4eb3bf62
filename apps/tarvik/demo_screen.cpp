// The form on the terminal. A border takes a cell of its own all round what it
// borders (it is 30 twips, but needs a character); everything inside is placed
// by its twips. The row of boxes and separators is kept legible and in order:
// an element never starts left of the end of the one before it.
#include "demo_screen.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "demo_text.hpp"

namespace tarvik::demo {
namespace {

using platform::Box;
using script::ControlView;
using script::ElementView;

struct Area {
    int row = 0, col = 0, rows = 0, cols = 0;
    int Bottom() const noexcept { return row + rows; }
    int Right() const noexcept { return col + cols; }
};

Area Intersect(const Area& a, const Area& b) noexcept {
    const int row = std::max(a.row, b.row), col = std::max(a.col, b.col);
    return {row, col, std::max(0, std::min(a.Bottom(), b.Bottom()) - row),
            std::max(0, std::min(a.Right(), b.Right()) - col)};
}

Paint OnBackground(platform::Colour colour) {
    const Ink bg = InkOf(colour);
    return Paint{.fg = TextInkOn(bg), .bg = bg};
}

// A box or a separator of the row.
struct Piece {
    const ElementView* element;
    std::optional<Box> box;  // none: a label
};

struct RowDrawing {
    Area frame;  // where pieces may show
    bool enabled;
    std::optional<Box> focusedBox;
    Caret caret;
};

void DrawPiece(const Piece& piece, int col, int cells, RowDrawing& row, const Paint& frameInk) {
    const ElementView& e = *piece.element;
    const int r = row.frame.row + Rows(e.top);
    Paint ink = piece.box ? OnBackground(e.backColor) : frameInk;
    ink.dim = !row.enabled;
    const bool focused = piece.box && piece.box == row.focusedBox;
    const int textCells = Cells(e.text);
    const bool visible = r >= row.frame.row && r < row.frame.Bottom();
    for (int i = 0; i < cells && visible; ++i) {
        const int c = col + i;
        if (c < row.frame.col || c >= row.frame.Right()) continue;
        Paint cell = ink;
        cell.underline = focused;
        cell.reverse = focused && i >= e.selStart && i < e.selStart + e.selLength;
        const std::string_view text = e.text;
        const std::size_t from = BytesOfCells(text, i);
        Put(r, c, i < textCells ? text.substr(from, BytesOfCells(text, i + 1) - from) : " ", cell);
    }
    if (focused) {
        const int caretCol = col + std::clamp(e.selStart, 0, std::max(cells, textCells));
        row.caret = {visible ? r : -1,
                     std::clamp(caretCol, row.frame.col, std::max(row.frame.col, row.frame.Right() - 1))};
    }
}

// Boxes and separators left to right by their twips. The first piece stands at
// its rounded place; each other one at the end of the one before it plus their
// gap, rounded. Rounding every place on its own would turn equal gaps of a
// fraction of a cell into none and one (a separator wider than "/", such as "·").
void DrawRow(const ControlView& view, RowDrawing& row) {
    std::array<Piece, 5> pieces{{{&view.text1, Box::Text1},
                                 {&view.text2, Box::Text2},
                                 {&view.text3, Box::Text3},
                                 {&view.label1, std::nullopt},
                                 {&view.label2, std::nullopt}}};
    std::ranges::stable_sort(pieces, {}, [](const Piece& p) { return p.element->left; });
    const Paint frameInk = OnBackground(view.picture1.backColor);
    std::optional<int> next;
    Twips end = 0;  // where the piece before ends, in twips
    for (const Piece& piece : pieces) {
        const ElementView& e = *piece.element;
        const int col = next ? *next + std::max(0, Columns(e.left - end)) : row.frame.col + Columns(e.left);
        const int cells = std::max(Cells(e.text), Columns(e.width));
        DrawPiece(piece, col, cells, row, frameInk);
        next = col + cells;
        end = std::max(end, e.left + e.width);
    }
}

}  // namespace

Ink InkOf(platform::Colour colour) noexcept {
    const auto value = static_cast<uint32_t>(colour);
    if (value & 0x80000000u) {
        switch (value & 0xFFu) {
        case 2: return Ink::Blue;    // active title bar
        case 8:                      // window text
        case 18: return Ink::Black;  // button text
        default: return Ink::White;  // window, button face, menu and the rest
        }
    }
    const bool red = (value & 0xFFu) >= 0x80, green = ((value >> 8) & 0xFFu) >= 0x80,
               blue = ((value >> 16) & 0xFFu) >= 0x80;
    return static_cast<Ink>((red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0));
}

Ink TextInkOn(Ink background) noexcept {
    switch (background) {
    case Ink::Black:
    case Ink::Blue:
    case Ink::Red:
    case Ink::Magenta: return Ink::White;
    default: return Ink::Black;
    }
}

Caret DrawControl(const ControlView& view, int row, int col, int lastCol, std::optional<Box> focusedBox) {
    const Twips inset = (view.width - view.scaleWidth) / 2;
    Area client{row + 1, col + 1, Rows(view.height - 2 * inset), Columns(view.scaleWidth)};
    client.cols = std::min(client.cols, lastCol - client.col);
    Fill(client.row, client.col, client.rows, client.cols, OnBackground(view.picture1.backColor));
    const ElementView& p = view.picture1;
    const Area frame =
        Intersect(client, {client.row + Rows(p.top), client.col + Columns(p.left), Rows(p.height), Columns(p.width)});
    Fill(frame.row, frame.col, frame.rows, frame.cols, OnBackground(p.backColor));
    const Paint ring{.bold = focusedBox.has_value(), .dim = !view.enabled};
    if (view.borderStyle != 0) {
        Ring(client.row, client.col, client.rows, client.cols, LineStyle::Double, ring);
    } else if (p.borderStyle != 0) {
        Ring(frame.row, frame.col, frame.rows, frame.cols, LineStyle::Single, ring);
    }
    RowDrawing drawing{frame, view.enabled, focusedBox, {}};
    DrawRow(view, drawing);
    return drawing.caret;
}

Caret DrawForm(DemoForm& form, int top, int left, int width) {
    Caret caret;
    const int lastCol = left + width - 1;
    const int captionCol = left;
    for (PlacedControl& placed : form.Controls()) {
        const script::ControlView view = script::ViewOf(form.Form(), *placed.site);
        const int row = top + Rows(placed.setup->top), col = left + Columns(placed.setup->left);
        const headless::FocusPlace at = form.Form().Focused();
        const bool focused = at.site == placed.site;
        Put(row + 1, captionCol, std::string(focused ? ">" : " ") + placed.Name(), Paint{.bold = focused},
            col - captionCol - 1);
        const Caret drawn = DrawControl(view, row, col, lastCol, focused ? at.box : std::nullopt);
        if (drawn.row >= 0) caret = drawn;
    }
    const NeutralField& neutral = form.Neutral();
    const int row = top + Rows(NeutralField::kTop), col = left + Columns(NeutralField::kLeft) + 1;
    const bool focused = form.NeutralFocused();
    Put(row, captionCol, std::string(focused ? ">" : " ") + "Neutral", Paint{.bold = focused}, col - captionCol - 1);
    const int shown = std::min(Cells(neutral.text), NeutralField::kCells - 1);
    const std::string_view text = neutral.text;
    const std::string_view tail = text.substr(BytesOfCells(text, Cells(text) - shown));
    Put(row, col, Padded(tail, NeutralField::kCells), Paint{.fg = Ink::Black, .bg = Ink::White, .underline = focused},
        lastCol - col);
    if (focused) caret = {row, col + shown};
    return caret;
}

}  // namespace tarvik::demo
