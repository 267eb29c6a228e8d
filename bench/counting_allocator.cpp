#include "bench/counting_allocator.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

bool gCounting = false;
size_t gAllocations = 0;

// [SECTION] Call sites
// Frames kept per stack; the first ones are this file's own and are skipped when printed: the
// recorder and the operator new that called it (the helpers between are always inlined, so
// that the count holds for every form of new and the growing container's frame is kept).
constexpr int kStackDepth = 20;
constexpr int kOwnFrames = 2;
constexpr size_t kMaxSites = 4096;

struct Site {
    std::array<void*, kStackDepth> frames{};
    int depth = 0;
    size_t count = 0;
};

bool gRecording = false;
bool gInsideRecord = false;  // backtrace may allocate the first time: not recorded again
std::array<Site, kMaxSites> gSites;
size_t gSiteCount = 0;
size_t gUnrecorded = 0;  // allocations met when the table was full

[[gnu::noinline]] void recordSite() {
    if (gInsideRecord) {
        return;
    }
    gInsideRecord = true;
    Site site;
    site.depth = backtrace(site.frames.data(), kStackDepth);
    auto same = [&site](const Site& other) {
        return other.depth == site.depth &&
               std::equal(site.frames.begin(), site.frames.begin() + site.depth,
                          other.frames.begin());
    };
    Site* end = gSites.data() + gSiteCount;
    Site* found = std::find_if(gSites.data(), end, same);
    if (found != end) {
        ++found->count;
    } else if (gSiteCount < kMaxSites) {
        site.count = 1;
        gSites[gSiteCount++] = site;
    } else {
        ++gUnrecorded;
    }
    gInsideRecord = false;
}

// "function at file:line" for each frame, through addr2line on the frame's own binary.
void printFrame(std::FILE* out, void* frame) {
    Dl_info info{};
    if (dladdr(frame, &info) == 0 || info.dli_fname == nullptr) {
        std::fprintf(out, "    %p\n", frame);
        return;
    }
    // A return address points past the call: one byte back lies inside it.
    const auto offset =
        reinterpret_cast<uintptr_t>(frame) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -Cfpie '%s' 0x%llx 2>/dev/null",
                  info.dli_fname, static_cast<unsigned long long>(offset));
    std::string line;
    if (std::FILE* pipe = popen(command, "r")) {
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            line += buffer;
        }
        pclose(pipe);
    }
    if (line.empty() || line.rfind("??", 0) == 0) {
        std::fprintf(out, "    %s+0x%llx\n", info.dli_fname,
                     static_cast<unsigned long long>(offset));
    } else {
        std::fprintf(out, "    %s", line.c_str());
    }
}

[[gnu::always_inline]] inline void* allocateCounted(size_t size) noexcept {
    if (gCounting) {
        ++gAllocations;
        if (gRecording) {
            recordSite();
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}

[[gnu::always_inline]] inline void* allocateOrThrow(size_t size) {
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

void SetRecordingSites(bool recording) {
    if (recording) {
        // The first backtrace loads the unwinder, which allocates: done here, not in a frame.
        void* frame = nullptr;
        gInsideRecord = true;
        backtrace(&frame, 1);
        gInsideRecord = false;
    }
    gRecording = recording;
}

void PrintSites(std::FILE* out, size_t most) {
    const bool wasCounting = gCounting;
    gCounting = false;
    Site* end = gSites.data() + gSiteCount;
    std::sort(gSites.data(), end, [](const Site& a, const Site& b) { return a.count > b.count; });
    std::fprintf(out, "%zu allocation call stacks", gSiteCount);
    if (gUnrecorded > 0) {
        std::fprintf(out, " (and %zu allocations past the table's end)", gUnrecorded);
    }
    std::fprintf(out, "\n");
    for (size_t i = 0; i < std::min(most, gSiteCount); ++i) {
        const Site& site = gSites[i];
        std::fprintf(out, "%zu allocations:\n", site.count);
        for (int f = kOwnFrames; f < site.depth; ++f) {
            printFrame(out, site.frames[f]);
        }
    }
    gCounting = wasCounting;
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
