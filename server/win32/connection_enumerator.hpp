#pragma once
// The enumerator of one connection point's connections, over a list fixed when
// it is made: each sink with its cookie.
#include <windows.h>
#include <ocidl.h>

#include <vector>

#include "com_ptr.hpp"

namespace tarvik::win32 {

struct Connection {
    DWORD cookie;
    ComPtr<IUnknown> sink;
};

ComPtr<IEnumConnections> NewConnectionEnumerator(std::vector<Connection> connections);

}  // namespace tarvik::win32
