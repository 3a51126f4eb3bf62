#pragma once
// The date order of a run's user locale. The real server reads dates by the
// user's short-date pattern, so `locale` (and the default, day-month-year)
// becomes that setting for the run: written through the system, announced
// with the "intl" settings broadcast as the regional settings do, and the
// user's own pattern put back when the run ends.
#include <optional>
#include <string>

#include <tarvik/platform/conversions.hpp>

namespace tarvik::host::win32 {

class UserDateOrder {
public:
    UserDateOrder();
    ~UserDateOrder();
    UserDateOrder(const UserDateOrder&) = delete;
    UserDateOrder& operator=(const UserDateOrder&) = delete;

    // Changes the setting only when its order differs. False when the system refused it.
    bool Set(conv::DateOrder order);

private:
    std::optional<std::wstring> own_;  // the user's pattern, kept while the run's is in place
};

}  // namespace tarvik::host::win32
