#pragma once
// The screen around the form: the title, the live panel of the control in view,
// the event log and the help line.
#include <string>
#include <vector>

#include "demo_form.hpp"
#include "demo_log.hpp"

namespace tarvik::demo {

struct PanelLine {
    std::string name;
    std::string value;
};

// Text, DText, SQL, Crystal, Dia, Mes, Año and SelStart, read without raising
// anything: the text is composed from the boxes as the control composes it, and
// the derived forms come from members that raise no event. A failing read shows
// its error ("Error 13: Type mismatch").
std::vector<PanelLine> ReadValues(PlacedControl& placed);

// The date text as the control composes it: the boxes in display order, joined by "/".
std::string ComposedText(const script::ControlView& view, int32_t formato);

inline constexpr int kPanelRows = 15;
// `placed` is the control with the focus, or the last one that had it.
void DrawPanel(PlacedControl& placed, const headless::FocusPlace& focus, int top, int left, int width);
void DrawTitle(int width);
void DrawLog(const EventLog& log, int top, int rows, int width);
int HelpRows(int width);
void DrawHelp(int top, int width);

}  // namespace tarvik::demo
