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

// The browser fires "storage" in every other tab of the page when one writes (key null when one
// clears the whole storage), never in the tab that wrote.
// clang-format off
EM_JS(void, storageListen, (const char* key), {
    var watched = UTF8ToString(key);
    window.addEventListener("storage", function(event) {
        if (event.storageArea === window.localStorage &&
            (event.key === watched || event.key === null)) {
            _inkhold_prefs_stored_elsewhere();
        }
    });
});
// clang-format on

// clang-format off
EM_JS(void, storageTakeInSoon, (), {
    setTimeout(function() { _inkhold_prefs_stored_elsewhere(); }, 0);
});
// clang-format on

std::string freeKey(const std::string& base) {
    std::string candidate = base;
    for (int suffix = 1; storageHas(candidate.c_str()); ++suffix) {
        candidate = base + "-" + std::to_string(suffix);
    }
    return candidate;
}

// The store that hears of other tabs' writes: the latest one loaded (one per page).
engine::WebPrefsStore* gListening = nullptr;
bool gListenerInstalled = false;

}  // namespace

// Called by the page's storage listener, and soon after a save that kept keys of another tab.
extern "C" EMSCRIPTEN_KEEPALIVE void inkhold_prefs_stored_elsewhere() {
    if (gListening != nullptr) {
        gListening->TakeInStored();
    }
}

namespace engine {

struct WebPrefsStore::Entry {
    enum class Kind { Missing, Unreadable, Damaged, Read } kind = Kind::Missing;
    PrefsValues values;
    std::string text;     // the stored text, when damaged
    std::string problem;  // what is wrong with it, or why the storage could not be read
};

WebPrefsStore::WebPrefsStore(std::string key) : key_(std::move(key)) {}

WebPrefsStore::~WebPrefsStore() {
    if (gListening == this) {
        gListening = nullptr;
    }
}

WebPrefsStore::Entry WebPrefsStore::read() const {
    Entry entry;
    int state = 0;
    JsText text(storageRead(key_.c_str(), &state));
    if (state == 0) {
        return entry;
    }
    if (state == 2) {
        entry.kind = Entry::Kind::Unreadable;
        entry.problem = text.get();
        return entry;
    }
    ParsedPrefs parsed = ParsePrefsText(text.get(), key_);
    if (!parsed.problem.empty()) {
        entry.kind = Entry::Kind::Damaged;
        entry.text = text.get();
        entry.problem = parsed.problem;
        return entry;
    }
    entry.kind = Entry::Kind::Read;
    entry.values = std::move(parsed.values);
    return entry;
}

bool WebPrefsStore::write(const PrefsValues& values) const {
    if (JsText failure{storageWrite(key_.c_str(), RenderPrefsText(values).c_str())}) {
        Log::Error(Str("prefs: could not save ", Describe(), ": ", failure.get()));
        return false;
    }
    return true;
}

std::map<std::string, int32_t> WebPrefsStore::Load() {
    Entry entry = read();
    known_.clear();
    if (entry.kind == Entry::Kind::Unreadable) {
        memoryOnlyReason_ = Str(Describe(), ": could not read it: ", entry.problem);
        Log::Error(Str("prefs: ", memoryOnlyReason_,
                       "; starting from defaults and keeping this run's settings in memory only: "
                       "nothing is saved there, and what is stored is left as it is"));
    } else if (entry.kind == Entry::Kind::Damaged) {
        keepAside(entry.text, entry.problem, "starting from defaults");
    } else {
        known_ = std::move(entry.values);
    }
    gListening = this;
    if (!gListenerInstalled) {
        gListenerInstalled = true;
        storageListen(key_.c_str());
    }
    return known_;
}

void WebPrefsStore::keepAside(const std::string& text, const std::string& problem,
                              const std::string& outcome) const {
    std::string aside = freeKey(key_ + ".damaged-" + DamagedCopyStamp(std::time(nullptr)));
    if (JsText failure{storageWrite(aside.c_str(), text.c_str())}) {
        Log::Error(Str("prefs: ", Describe(), " is damaged (", problem,
                       ") and could not be kept as \"", aside, "\": ", failure.get(), "; ", outcome,
                       ", the next save replaces it"));
        return;
    }
    storageRemove(key_.c_str());
    Log::Error(Str("prefs: ", Describe(), " is damaged (", problem, "); kept it as \"", aside,
                   "\" and ", outcome));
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
    Entry entry = read();
    if (entry.kind == Entry::Kind::Damaged) {
        keepAside(entry.text, entry.problem, "saving this tab's settings in its place");
    }
    // Another tab may have stored since this one last heard of it: its keys stay unless this tab
    // changed them too, and this tab takes them in once the save is done.
    PrefsValues merged =
        entry.kind == Entry::Kind::Read ? MergeStoredPrefs(known_, values, entry.values) : values;
    if (!write(merged)) {
        return false;
    }
    known_ = values;
    if (merged != values) {
        storageTakeInSoon();
    }
    return true;
}

void WebPrefsStore::TakeInStored() {
    if (!memoryOnlyReason_.empty()) {
        return;  // this run neither reads nor writes the entry
    }
    Entry entry = read();
    switch (entry.kind) {
        case Entry::Kind::Unreadable:
            Log::Error(Str("prefs: another tab changed ", Describe(), " but it could not be read: ",
                           entry.problem, "; this tab keeps what it holds"));
            return;
        case Entry::Kind::Missing:
            Log::Warning(Str("prefs: ", Describe(),
                             " was removed elsewhere; storing this tab's settings again"));
            write(known_);
            return;
        case Entry::Kind::Damaged:
            keepAside(entry.text, entry.problem, "storing this tab's settings again");
            write(known_);
            return;
        case Entry::Kind::Read:
            break;
    }
    PrefsChanges changes = PrefsChangesBetween(known_, entry.values);
    known_ = std::move(entry.values);
    if (changes.empty() || !onChangedElsewhere_) {
        return;
    }
    Log::Info(
        Str("prefs: took in ", changes.size(), " value(s) another tab stored in ", Describe()));
    onChangedElsewhere_(changes);
}

}  // namespace engine
