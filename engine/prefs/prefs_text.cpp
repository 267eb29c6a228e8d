/*
 * Rendering walks the sorted map, so equal maps give identical text. Parsing turns a ContentError
 * into a problem string, and one bad member voids the whole result, so callers must check problem
 * before they trust an empty map.
 */
#include "engine/prefs/prefs_text.h"

#include <ctime>
#include <iterator>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace engine {

std::string RenderPrefsText(const std::map<std::string, int32_t>& values) {
    if (values.empty()) {
        return "{}\n";
    }
    std::string text = "{\n";
    for (auto it = values.begin(); it != values.end(); ++it) {
        text += Str("  ", json::Quote(it->first), ": ", it->second);
        // JSON allows no comma after the last member.
        text += std::next(it) == values.end() ? "\n" : ",\n";
    }
    return text + "}\n";
}

ParsedPrefs ParsePrefsText(const std::string& text, const std::string& sourceName) {
    ParsedPrefs parsed;
    json::Document document;
    try {
        document = json::Document::Parse(text, sourceName);
    } catch (const ContentError& error) {
        // The message starts with the file's name, which the report names anyway.
        std::string message = error.what();
        std::string prefix = sourceName + ": ";
        // Searching from position 0 matches only at the start: for source "p", "p: bad token"
        // becomes "bad token", and a message without the prefix stays whole.
        parsed.problem = message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
        return parsed;
    }
    json::View root = document.Root();
    if (!root.IsObject()) {
        parsed.problem = Str("expected an object, found ", json::DescribeKind(root.GetKind()));
        return parsed;
    }
    root.ForEachMember([&](std::string_view key, json::View value) {
        // Returning ends only this callback, so this check keeps a later member from replacing the
        // first problem.
        if (!parsed.problem.empty()) {
            return;
        }
        std::optional<int32_t> number =
            value.IsInteger() ? json::ParseInt(*value.TextForm()) : std::nullopt;
        if (!number) {
            parsed.problem = Str("the value of ", json::Quote(json::Excerpt(key)),
                                 " is not a 32-bit integer: ", value.DumpExcerpt());
            return;
        }
        parsed.values[std::string(key)] = *number;
    });
    if (!parsed.problem.empty()) {
        // Members before the bad one were already added: {"a": 1, "b": "x"} must not answer a
        // alone.
        parsed.values.clear();
    }
    return parsed;
}

std::string DamagedCopyStamp(std::time_t time) {
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return stamp;
}

}  // namespace engine
