#include "connection_point_enumerator.hpp"

#include "list_enumerator.hpp"

namespace tarvik::win32 {

namespace {

IConnectionPoint* Handed(const com::ComPtr<IConnectionPoint>& point) {
    return com::ComPtr<IConnectionPoint>(point).Detach();
}

}  // namespace

com::ComPtr<IEnumConnectionPoints> NewConnectionPointEnumerator(std::vector<com::ComPtr<IConnectionPoint>> points) {
    return ListEnumerator<IEnumConnectionPoints, IID_IEnumConnectionPoints, com::ComPtr<IConnectionPoint>,
                          IConnectionPoint*, &Handed>::New(std::move(points));
}

}  // namespace tarvik::win32
