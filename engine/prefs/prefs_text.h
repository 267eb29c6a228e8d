// The text form of stored settings, shared by the stores that keep them as text (a file, the
// browser's storage): a JSON object of key -> 32-bit integer, keys sorted, one per line. Pure
// functions; no clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace engine {

std::string RenderPrefsText(const std::map<std::string, int32_t>& values);

struct ParsedPrefs {
    std::map<std::string, int32_t> values;  // empty when the text is damaged
    std::string problem;                    // what is wrong with the text; empty when good
};

// Damaged: not JSON, not an object, or a value that is not a 32-bit integer. `sourceName` is what
// the parser's messages would name; it is left out of `problem`, which the caller reports with it.
ParsedPrefs ParsePrefsText(const std::string& text, const std::string& sourceName);

// The UTC time in the name a damaged copy is kept under ("20261223-091500"), so that copies sort
// by when they were put aside.
std::string DamagedCopyStamp(std::time_t time);

}  // namespace engine
