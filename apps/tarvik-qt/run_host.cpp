#include "run_host.hpp"

#include <iostream>

namespace tarvik::qthost {

int RunFile(int, char**, const std::string& file) {
    std::cerr << file << ": not yet\n";
    return 1;
}

}  // namespace tarvik::qthost
