// Counts heap allocations for the programs that measure them (the battle run, the steady-frame
// check). Linking counting_allocator.cpp replaces every form of the global operator new and
// delete in that program, so it belongs only in programs of their own. Counting is off until
// asked for; main thread.
#pragma once

#include <cstddef>

namespace bench::CountingAllocator {

void SetCounting(bool counting);
// Allocations made while counting was on, since the program started.
size_t Allocations();

}  // namespace bench::CountingAllocator
