// typelib-builder: writes Tarvikon.tlb from the description, through the system's
// type-library creation interfaces. Runs natively on Windows and under Wine.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <exception>
#include <string>

#include <tarvik/com/wide_text.hpp>
#include "type_library_writer.hpp"

namespace {

// The COM library, for as long as the tool runs.
class ComScope {
public:
    ComScope() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialized_) CoUninitialize();
    }

private:
    bool initialized_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: typelib-builder OUTFILE.tlb\n", stderr);
        return 2;
    }
    try {
        const ComScope com;
        tarvik::typelib::WriteTypeLibrary(tarvik::com::Widened(argv[1]));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "typelib-builder: %s\n", e.what());
        return 1;
    }
}
