#include "connection_enumerator.hpp"

#include "list_enumerator.hpp"

namespace tarvik::win32 {

namespace {

CONNECTDATA Handed(const Connection& connection) {
    return CONNECTDATA{com::ComPtr<IUnknown>(connection.sink).Detach(), connection.cookie};
}

}  // namespace

com::ComPtr<IEnumConnections> NewConnectionEnumerator(std::vector<Connection> connections) {
    return ListEnumerator<IEnumConnections, IID_IEnumConnections, Connection, CONNECTDATA, &Handed>::New(
        std::move(connections));
}

}  // namespace tarvik::win32
