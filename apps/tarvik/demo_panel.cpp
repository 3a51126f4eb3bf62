#include "demo_panel.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include <tarvik/platform/bag/value_text.hpp>
#include <tarvik/platform/conversions.hpp>
#include "demo_keys.hpp"
#include "demo_terminal.hpp"
#include "demo_text.hpp"

namespace tarvik::demo {
namespace {

using script::ElementView;

std::string Guarded(const std::function<std::string()>& read) {
    try {
        return read();
    } catch (const Error& e) {
        return ErrorText(e);
    }
}

std::string Quoted(const std::string& text) { return bag::PrintValue(Variant(text)); }

std::string FocusText(const PlacedControl& placed, const headless::FocusPlace& focus) {
    if (focus.site == nullptr) return "(last focused; the focus is on Neutral)";
    if (focus.site != placed.site) return "(^P; the focus is on " + focus.site->ControlName() + ")";
    if (!focus.box) return "focus on its surface";
    switch (*focus.box) {
    case platform::Box::Text1: return "focus Text1 (day)";
    case platform::Box::Text2: return "focus Text2 (month)";
    case platform::Box::Text3: return "focus Text3 (year)";
    }
    return "";
}

// The help line's items, flowed into rows of `width` columns.
std::vector<std::vector<const CommandKey*>> HelpLayout(int width) {
    std::vector<std::vector<const CommandKey*>> rows(1);
    int used = 0;
    for (const CommandKey& item : CommandKeys()) {
        const int cells = Cells(item.key) + 1 + Cells(item.meaning) + 2;
        if (used > 0 && used + cells > width) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(&item);
        used += cells;
    }
    return rows;
}

}  // namespace

std::string ComposedText(const script::ControlView& view, int32_t formato) {
    std::array<const ElementView*, 3> shown{&view.text1, &view.text2, &view.text3};
    if (formato == tvAmericano) {
        shown = {&view.text2, &view.text1, &view.text3};
    } else if (formato != tvEspañol) {
        // The slots stay as an earlier order left them; the row shows that order.
        std::ranges::stable_sort(shown, {}, [](const ElementView* e) { return e->left; });
    }
    return shown[0]->text + "/" + shown[1]->text + "/" + shown[2]->text;
}

std::vector<PanelLine> ReadValues(PlacedControl& placed) {
    Tarvik& c = *placed.control;
    const std::string text = ComposedText(script::ViewOf(*placed.site, script::ControlFocus{}), c.Formato());
    return {
        {"Text", Quoted(text)},
        {"DText", Guarded([&] { return bag::PrintValue(Variant(conv::CDate(Variant(text)))); })},
        {"SQL", Guarded([&] { return Quoted(c.SQL()); })},
        {"Crystal", Guarded([&] { return Quoted(c.Crystal()); })},
        {"Dia", Guarded([&] { return std::to_string(c.Dia()); })},
        {"Mes", Guarded([&] { return std::to_string(c.Mes()); })},
        {"Año", Guarded([&] { return std::to_string(c.Año()); })},
        {"SelStart", Guarded([&] { return std::to_string(c.SelStart()); })},
    };
}

void DrawPanel(PlacedControl& placed, const headless::FocusPlace& focus, int top, int left, int width) {
    Put(top, left, placed.Name() + "  " + FocusText(placed, focus), Paint{.bold = true}, width);
    int row = top + 1;
    for (const PanelLine& line : ReadValues(placed)) {
        Put(row, left, Padded(line.name, 9), Paint{.bold = true}, width);
        Put(row, left + 9, line.value, Paint{}, width - 9);
        ++row;
    }
    const int column = (width - 1) / 2;
    const std::span<const Setting> settings = Settings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const Setting& s = settings[i];
        const int r = row + static_cast<int>(i / 2), c = left + static_cast<int>(i % 2) * (column + 1);
        Put(r, c, Padded(s.key, 4), Paint{.reverse = true}, 3);
        const std::string value = s.shown(*placed.control);
        std::string text = std::string(s.property) + " " + value;
        // A narrow panel keeps the number and drops the name of the value.
        if (Cells(text) > column - 4) text = std::string(s.property) + " " + value.substr(0, value.find(' '));
        Put(r, c + 4, text, Paint{}, column - 4);
    }
}

void DrawTitle(int width) {
    const std::string today = "today " + conv::DateText(conv::Today());
    Fill(0, 0, 1, width, Paint{.reverse = true});
    Put(0, 1, "tarvik demo: date controls on a form", Paint{.reverse = true, .bold = true}, width - 2);
    Put(0, width - Cells(today) - 1, today, Paint{.reverse = true});
}

void DrawLog(const EventLog& log, int top, int rows, int width) {
    HorizontalLine(top, 0, width, Paint{.dim = true});
    Put(top, 2, " Event log ", Paint{.bold = true});
    int row = top + 1;
    for (const std::string& line : log.Tail(rows - 1, width)) Put(row++, 0, line, Paint{}, width);
}

int HelpRows(int width) { return static_cast<int>(HelpLayout(width).size()); }

void DrawHelp(int top, int width) {
    int row = top;
    for (const auto& items : HelpLayout(width)) {
        int col = 0;
        for (const CommandKey* item : items) {
            Put(row, col, item->key, Paint{.reverse = true});
            col += Cells(item->key) + 1;
            Put(row, col, item->meaning, Paint{});
            col += Cells(item->meaning) + 2;
        }
        ++row;
    }
}

}  // namespace tarvik::demo
