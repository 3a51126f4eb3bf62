// tarvik-qt: the control on Qt Widgets. `run` drives controls from a script.
#include <iostream>
#include <string_view>

#include "demo_command.hpp"
#include "run_host.hpp"

namespace {

constexpr const char* kUsage = R"(usage: tarvik-qt run FILE   run a script on the Qt framework
       tarvik-qt demo [--load FILE]  the demo's form in a window
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "run") {
        // A script run takes exactly one FILE, so a missing or surplus argument ends with the
        // usage text and status 2.
        if (argc != 3) {
            std::cerr << kUsage;
            return 2;
        }
        return tarvik::qthost::RunFile(argc, argv, argv[2]);
    }
    // The demo gets the whole command line; its options are not checked here.
    if (argc >= 2 && std::string_view(argv[1]) == "demo") return tarvik::qtdemo::RunDemo(argc, argv);
    std::cerr << kUsage;
    return 2;
}
