#pragma once
// `tarvik-qt run`: the scripted host on the Qt framework.
#include <string>

namespace tarvik::qthost {

// Runs the script in `file` (relative names in it are the file's folder's); returns
// the exit status as `tarvik run` gives it.
int RunFile(int argc, char** argv, const std::string& file);

}  // namespace tarvik::qthost
