// libFuzzer target: arbitrary bytes as the stored-settings file. See fuzz_entries.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUpOnce(INKHOLD_ASSETS_DIR);
    fuzzing::FeedPrefsFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
