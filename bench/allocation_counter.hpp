#pragma once
// Counts heap allocations made by this program, to report them beside the times.
#include <cstddef>
#include <cstdint>

namespace tarvik::bench {

// Allocations and bytes since the program started.
std::uint64_t Allocations() noexcept;
std::uint64_t AllocatedBytes() noexcept;

}  // namespace tarvik::bench
