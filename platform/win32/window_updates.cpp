// What a site applies to its windows when the pending updates are applied.
#include "accessibility.hpp"
#include "window_moves.hpp"
#include "window_site_impl.hpp"

namespace tarvik::win32 {

// A site that is going (its handlers gone) keeps its windows as they are; a
// windowless one has none, and its windows are made as its models are. Its
// windows move before their order and selections are set, as one batch a parent.
void WindowSite::Impl::ApplyUpdates() noexcept {
    if (!handlers.Handlers() || !surface.Window()) return;
    picture1.ApplyPlace();
    for (detail::WindowTextBox* box : {&text1, &text2, &text3}) box->ApplyPlace();
    ApplyWindowMoves();
    detail::ApplyReadingOrder(*this);
    for (detail::WindowTextBox* box : {&text1, &text2, &text3}) box->ApplySelection();
    detail::ApplyLabelPaints(label1, label2, picture1.Window());
}

}  // namespace tarvik::win32
