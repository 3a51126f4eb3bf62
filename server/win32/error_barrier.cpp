#include "error_barrier.hpp"

#include <tarvik/server/registration.hpp>
#include <tarvik/server/type_library.hpp>
#include <tarvik/server/win32/guid_conversion.hpp>

namespace tarvik::win32 {

const com::ErrorSource& ServerErrorSource() noexcept {
    static const com::ErrorSource source{server::ProgId(), ToGuid(server::DispatchInterface().guid)};
    return source;
}

}  // namespace tarvik::win32
