#pragma once
// `tarvik-qt demo`: the demo's form in a real window.

namespace tarvik::qtdemo {

// argv[1] is "demo"; the rest are its options. Returns the exit status.
int RunDemo(int argc, char** argv);

}  // namespace tarvik::qtdemo
