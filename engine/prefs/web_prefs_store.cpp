#include "engine/prefs/web_prefs_store.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/prefs_text.h"

namespace {

// Text handed over from JS, allocated there with malloc.
struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using JsText = std::unique_ptr<char, FreeText>;

// The EM_JS bodies are JavaScript, kept out of clang-format (it would split "!==").

// *state: 0 missing, 1 read (the text is answered), 2 the storage failed (the reason is answered).
// clang-format off
EM_JS(char*, storageRead, (const char* key, int* state), {
    function answer(code, text) {
        HEAP32[state >> 2] = code;
        if (text === null) {
            return 0;
        }
        var size = lengthBytesUTF8(text) + 1;
        var copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    }
    try {
        var text = window.localStorage.getItem(UTF8ToString(key));
        return text === null ? answer(0, null) : answer(1, text);
    } catch (error) {
        return answer(2, String(error));
    }
});
// clang-format on

// Null when written, else the browser's reason.
// clang-format off
EM_JS(char*, storageWrite, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (error) {
        var reason = String(error);
        var size = lengthBytesUTF8(reason) + 1;
        var copy = _malloc(size);
        stringToUTF8(reason, copy, size);
        return copy;
    }
});
// clang-format on

// clang-format off
EM_JS(int, storageHas, (const char* key), {
    try {
        return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
    } catch (error) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, storageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (error) {
    }
});
// clang-format on

std::string freeKey(const std::string& base) {
    std::string candidate = base;
    for (int suffix = 1; storageHas(candidate.c_str()); ++suffix) {
        candidate = base + "-" + std::to_string(suffix);
    }
    return candidate;
}

}  // namespace

namespace engine {

WebPrefsStore::WebPrefsStore(std::string key) : key_(std::move(key)) {}

std::map<std::string, int32_t> WebPrefsStore::Load() {
    int state = 0;
    JsText text(storageRead(key_.c_str(), &state));
    if (state == 0) {
        return {};
    }
    if (state == 2) {
        memoryOnlyReason_ = Str(Describe(), ": could not read it: ", text.get());
        Log::Error(Str("prefs: ", memoryOnlyReason_,
                       "; starting from defaults and keeping this run's settings in memory only: "
                       "nothing is saved there, and what is stored is left as it is"));
        return {};
    }
    ParsedPrefs parsed = ParsePrefsText(text.get(), key_);
    if (!parsed.problem.empty()) {
        keepAside(text.get(), parsed.problem);
    }
    return parsed.values;
}

void WebPrefsStore::keepAside(const std::string& text, const std::string& problem) const {
    std::string aside = freeKey(key_ + ".damaged-" + DamagedCopyStamp(std::time(nullptr)));
    if (JsText failure{storageWrite(aside.c_str(), text.c_str())}) {
        Log::Error(Str("prefs: ", Describe(), " is damaged (", problem,
                       ") and could not be kept as \"", aside, "\": ", failure.get(),
                       "; starting from defaults, the next save replaces it"));
        return;
    }
    storageRemove(key_.c_str());
    Log::Error(Str("prefs: ", Describe(), " is damaged (", problem, "); kept it as \"", aside,
                   "\" and starting from defaults"));
}

std::string WebPrefsStore::KeepCopy(std::string_view tag) {
    int state = 0;
    JsText text(storageRead(key_.c_str(), &state));
    if (state != 1 || !memoryOnlyReason_.empty()) {
        return {};
    }
    std::string copy = freeKey(Str(key_, ".", tag, "-", DamagedCopyStamp(std::time(nullptr))));
    if (JsText failure{storageWrite(copy.c_str(), text.get())}) {
        Log::Error(Str("prefs: could not keep a copy of ", Describe(), " as \"", copy,
                       "\": ", failure.get()));
        return {};
    }
    return Str("browser storage \"", copy, "\"");
}

bool WebPrefsStore::Save(const std::map<std::string, int32_t>& values) {
    if (!memoryOnlyReason_.empty()) {
        return false;
    }
    if (JsText failure{storageWrite(key_.c_str(), RenderPrefsText(values).c_str())}) {
        Log::Error(Str("prefs: could not save ", Describe(), ": ", failure.get()));
        return false;
    }
    return true;
}

}  // namespace engine
