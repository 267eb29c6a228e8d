/*
 * Splits the level's comma-separated text in one pass, keeping order and duplicates and trimming
 * no spaces.
 */
#include "game/ui/selection_entries.h"

namespace inkhold {

std::vector<std::string> SelectionEntries(const JsonRecord& level) {
    std::string text = level.Text("UnitTypeSelection");
    std::vector<std::string> entries;
    size_t start = 0;
    // Start may equal the size after a trailing comma: "0," yields "0", then an empty entry that
    // is dropped.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string entry = text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (!entry.empty()) {
            entries.push_back(entry);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return entries;
}

}  // namespace inkhold
