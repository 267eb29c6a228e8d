#include "bench/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {

bool gCounting = false;
size_t gAllocations = 0;

void* allocateCounted(size_t size) noexcept {
    if (gCounting) {
        ++gAllocations;
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(size_t size) {
    if (void* p = allocateCounted(size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace bench::CountingAllocator {

void SetCounting(bool counting) {
    gCounting = counting;
}

size_t Allocations() {
    return gAllocations;
}

}  // namespace bench::CountingAllocator

// Every form is replaced, the nothrow ones too (the standard library's temporary buffers use
// them), so that memory from one family is never returned to another.
void* operator new(size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](size_t size) {
    return allocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocateCounted(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocateCounted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
