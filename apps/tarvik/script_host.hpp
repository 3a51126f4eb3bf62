#pragma once
// `tarvik run`: places controls on a headless form, drives them as a host
// program and a user would, and prints a transcript of what they do.
#include <filesystem>
#include <iosfwd>
#include <istream>
#include <string>

namespace tarvik::host {

// Runs a script read from `in`; `name` names it in error messages and `base`
// is the folder that file names in the script are relative to.
// Returns the exit status: 0 ran to its end, 1 a line failed (message on `err`).
int RunScript(std::istream& in, const std::string& name, const std::filesystem::path& base, std::ostream& out,
              std::ostream& err);

}  // namespace tarvik::host
