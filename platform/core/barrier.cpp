#include <tarvik/platform/core/barrier.hpp>

#include <new>
#include <utility>

namespace tarvik::platform::core {

Error AsError(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(std::move(thrown));
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(7, "Out of memory");
    } catch (const std::exception& e) {
        return Error(kInvalidProcedureCall, e.what());
    } catch (...) {
        return Error(kInvalidProcedureCall);
    }
}

}  // namespace tarvik::platform::core
