#pragma once
// `tarvik demo`: two date controls and a plain field on a form in the terminal,
// run on the headless framework; only drawing and reading keys are the terminal's.
#include <string>
#include <vector>

namespace tarvik::demo {

// The arguments after `demo`: none, or `--load FILE`. Returns the exit status.
int Main(const std::vector<std::string>& args);

}  // namespace tarvik::demo
