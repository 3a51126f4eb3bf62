#include "connection_point_enumerator.hpp"

#include "list_enumerator.hpp"

namespace tarvik::win32 {

namespace {

IConnectionPoint* Handed(const ComPtr<IConnectionPoint>& point) { return ComPtr<IConnectionPoint>(point).Detach(); }

}  // namespace

ComPtr<IEnumConnectionPoints> NewConnectionPointEnumerator(std::vector<ComPtr<IConnectionPoint>> points) {
    return ListEnumerator<IEnumConnectionPoints, IID_IEnumConnectionPoints, ComPtr<IConnectionPoint>, IConnectionPoint*,
                          &Handed>::New(std::move(points));
}

}  // namespace tarvik::win32
