// tarvik-qt: the control on Qt Widgets. `run` drives controls from a script.
#include <iostream>
#include <string_view>

#include "run_host.hpp"

namespace {

constexpr const char* kUsage = R"(usage: tarvik-qt run FILE   run a script on the Qt framework
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "run") {
        if (argc != 3) {
            std::cerr << kUsage;
            return 2;
        }
        return tarvik::qthost::RunFile(argc, argv, argv[2]);
    }
    std::cerr << kUsage;
    return 2;
}
