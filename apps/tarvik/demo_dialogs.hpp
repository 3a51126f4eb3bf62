#pragma once
// Modal boxes drawn over the screen. Each waits in an input loop of its own,
// inside whatever called it (a message box inside the control's handler), and
// returns when the user answers it or the demo is asked to end.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <tarvik/platform/form.hpp>
#include "demo_screen.hpp"
#include "demo_terminal.hpp"

namespace tarvik::demo {

// Draws the screen behind a dialog, the too-small notice included; it does not present it.
using Backdrop = std::function<void()>;

// The loop every dialog runs: draw the screen and the dialog (which returns the
// caret), wait for a key, hand it on, until `onKey` says the dialog is done or
// the demo is asked to end. A resize redraws.
void ModalLoop(const Backdrop& backdrop, const std::function<Caret()>& draw,
               const std::function<bool(const Key&)>& onKey);
bool IsEnter(const Key& key) noexcept;

// A text with an OK button; Enter or Esc closes it. No caption: the box has none of its own.
// A line feed starts a new line; a text too long for the screen is cut, with a mark.
void MessageBox(const Backdrop& backdrop, std::string_view text, std::string_view caption = {});

// A question: y answers `yes` (true); n, Esc and Enter answer `no`, the default.
bool Ask(const Backdrop& backdrop, std::string_view text, std::string_view caption, std::string_view yes,
         std::string_view no);

// A modal form drawn from its elements; Enter and Esc reach it as its keys,
// until it unloads itself.
void RunModalForm(const Backdrop& backdrop, platform::Form& form);

// One line of input; Enter gives it, Esc gives nothing. With `replaceInitial`
// the initial text is shown selected, and the first key that edits replaces it.
std::optional<std::string> Prompt(const Backdrop& backdrop, std::string_view title, std::string_view label,
                                  std::string initial, int maxChars, bool replaceInitial = false);

// Every key of the demo.
void HelpBox(const Backdrop& backdrop);

}  // namespace tarvik::demo
