#pragma once
// The server file that `tarvik run` places its controls from: Tarvikon.ocx
// beside the executable unless the command line names another.
#include <string>

namespace tarvik::host {

void UseServerFile(std::string path);

}  // namespace tarvik::host
