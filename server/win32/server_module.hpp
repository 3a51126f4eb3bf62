#pragma once
// The server's lifetime: its module handle, and the live objects and locks that
// keep it loaded.
#include <windows.h>

#include <string>

namespace tarvik::win32 {

void SetServerModule(HINSTANCE module) noexcept;
// The full path of Tarvikon.ocx as loaded.
std::wstring ServerPath();

// One count for objects and locks: the server may unload when it is zero.
void AddServerReference() noexcept;
void ReleaseServerReference() noexcept;
bool ServerInUse() noexcept;

// Held by every object the server hands out, so that it is counted as long as it lives.
class ServerReference {
public:
    ServerReference() noexcept { AddServerReference(); }
    ServerReference(const ServerReference&) noexcept { AddServerReference(); }
    ServerReference& operator=(const ServerReference&) noexcept = default;
    ~ServerReference() { ReleaseServerReference(); }
};

}  // namespace tarvik::win32
