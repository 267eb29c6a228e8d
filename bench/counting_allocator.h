// Counts heap allocations for the programs that measure them (the battle run, the steady-frame
// check), and on request remembers where they were made. Linking counting_allocator.cpp replaces
// every form of the global operator new and delete in that program, so it belongs only in
// programs of their own. Counting is off until asked for; main thread.
#pragma once

#include <cstddef>
#include <cstdio>

namespace bench::CountingAllocator {

void SetCounting(bool counting);
// Allocations made while counting was on, since the program started.
size_t Allocations();

// While on (and counting), every counted allocation's call stack is kept, the same stacks
// counted together, in a fixed table that allocates nothing itself.
void SetRecordingSites(bool recording);
// Writes the `most` stacks that allocated most often, with their counts, function names and source
// lines (through addr2line, when it is installed), most frequent first.
void PrintSites(std::FILE* out, size_t most);

}  // namespace bench::CountingAllocator
