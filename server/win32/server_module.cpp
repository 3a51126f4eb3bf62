#include "server_module.hpp"

#include <atomic>

namespace tarvik::win32 {

namespace {

HINSTANCE module_ = nullptr;
std::atomic<long> references_{0};

}  // namespace

void SetServerModule(HINSTANCE module) noexcept { module_ = module; }

std::wstring ServerPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module_, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void AddServerReference() noexcept { ++references_; }
void ReleaseServerReference() noexcept { --references_; }
bool ServerInUse() noexcept { return references_ > 0; }

}  // namespace tarvik::win32
