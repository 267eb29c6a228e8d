/*
 * Loads animation controllers from JSON files, checks them strictly and keeps the results in a
 * process-wide cache. Load looks in the cache first, then resolves the path and hands the file to
 * loadFile, which parses it and passes the root to ReadAnimController, where a Reader checks and
 * converts each value. The first problem found throws, so a controller is either complete or not
 * made at all. Load turns an EngineError into a log line and a null result, while CheckAll gathers
 * the messages in a list. The cache owns what Load returns, so those pointers last until Reset.
 */
#include "engine/anim/anim_controller.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {
constexpr std::string_view kExtension = ".anim.json";

// Reading one file: every failure names the file and the JSON path.
struct Reader {
    // Only a reference: the string must outlive the Reader, which therefore stays a local of
    // ReadAnimController.
    const std::string& file;

    // Never returns, so the checks below can go straight on to use the value they have just
    // tested.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw ContentError(file, where, what);
    }
    // Strict so that a misspelt optional member, say "lop" for "loop", is reported instead of
    // quietly leaving the default in force.
    void onlyMembers(json::View v, const std::string& where,
                     std::initializer_list<std::string_view> known) const {
        v.ForEachMember([&](std::string_view name, json::View) {
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                fail(where + "/" + std::string(name), "unknown member");
            }
        });
    }
    json::View required(json::View v, const std::string& where, std::string_view name) const {
        std::optional<json::View> found = v.Find(name);
        if (!found) {
            fail(where, "needs \"" + std::string(name) + "\"");
        }
        return *found;
    }
    float number(json::View v, const std::string& where) const {
        if (!v.IsNumber()) {
            fail(where, std::string("expected a number, found ") + json::DescribeKind(v.GetKind()));
        }
        // Compared as a double, before narrowing: 1e39 is a valid double but lies beyond the
        // largest float, about 3.4e38.
        if (std::abs(v.AsDouble()) > std::numeric_limits<float>::max()) {
            fail(where, "a number too large: " + v.Dump());
        }
        return static_cast<float>(v.AsDouble());
    }
    std::string text(json::View v, const std::string& where) const {
        if (!v.IsString() || v.AsString().empty()) {
            fail(where, std::string("expected a name, found ") +
                            (v.IsString() ? "an empty text" : json::DescribeKind(v.GetKind())));
        }
        return v.AsString();
    }

    // Both ends of the clip are allowed: with a length of 1.5, an event at 1.5 passes and one at
    // 1.6 fails. The length must already have been read and checked.
    AnimEvent event(json::View v, const std::string& where, float length) const {
        if (!v.IsObject()) {
            fail(where, "expected an event {\"time\", \"method\"}");
        }
        onlyMembers(v, where, {"time", "method", "arg"});
        AnimEvent e;
        e.time = number(required(v, where, "time"), where + "/time");
        if (e.time < 0 || e.time > length) {
            fail(where + "/time", Str("an event time must be within the clip (0 to ", length,
                                      " s), found ", e.time));
        }
        e.method = text(required(v, where, "method"), where + "/method");
        // Optional, and the kind written in the file is kept: a number stays a double, a text
        // stays a string. Unlike the method name, the text may be empty.
        if (std::optional<json::View> arg = v.Find("arg")) {
            if (arg->IsNumber()) {
                e.arg = arg->AsDouble();
            } else if (arg->IsString()) {
                e.arg = arg->AsString();
            } else {
                fail(where + "/arg", std::string("expected a number or a text, found ") +
                                         json::DescribeKind(arg->GetKind()));
            }
        }
        return e;
    }

    // Leaves the state's value unset, since that comes from the member's key; ReadAnimController
    // fills it in.
    AnimState state(json::View v, const std::string& where) const {
        if (!v.IsObject()) {
            fail(where, "expected a state {\"clip\", \"length\", ...}");
        }
        onlyMembers(v, where, {"clip", "length", "loop", "speed", "events"});
        AnimState s;
        s.clip = text(required(v, where, "clip"), where + "/clip");
        s.length = number(required(v, where, "length"), where + "/length");
        // Tested after narrowing to float, so a tiny positive length such as 1e-50, which becomes
        // 0, is refused too.
        if (!(s.length > 0)) {
            fail(where + "/length", "a clip must last longer than 0 s");
        }
        if (std::optional<json::View> loop = v.Find("loop")) {
            if (!loop->IsBool()) {
                fail(where + "/loop", "expected true (loop) or false (hold the last pose)");
            }
            s.loop = loop->AsBool();
        }
        if (std::optional<json::View> speed = v.Find("speed")) {
            s.speed = number(*speed, where + "/speed");
            // Zero is accepted; only speeds below it are refused.
            if (s.speed < 0) {
                fail(where + "/speed", "must not be negative");
            }
        }
        if (std::optional<json::View> events = v.Find("events")) {
            if (!events->IsArray()) {
                fail(where + "/events", "expected a list of events");
            }
            // Sorting waits until all events are read, so the index in an error path is the
            // event's position in the file.
            for (size_t i = 0; i < events->Size(); ++i) {
                s.events.push_back(
                    event((*events)[i], where + "/events/" + std::to_string(i), s.length));
            }
            // Stable, so events at the same time keep their file order: a at 0.5, b at 0.2, c at
            // 0.5 become b, a, c.
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        return s;
    }
};

struct Cache {
    // Keyed by the content folder and the resource path, so that a new content folder loads
    // afresh. Failures are kept too (as null), so that they are reported once.
    std::map<std::string, std::unique_ptr<AnimController>, std::less<>> controllers;
};
Cache& cache() {
    static Cache c;
    return c;
}

// Null means the file could not be read; damaged content leaves as an exception instead.
std::unique_ptr<AnimController> loadFile(const std::filesystem::path& file) {
    std::optional<std::string> text = Resources::ReadFile(file);
    if (!text) {
        return nullptr;
    }
    json::Document doc = json::Document::Parse(*text, file.string());
    return std::make_unique<AnimController>(ReadAnimController(doc.Root(), file.string()));
}
}  // namespace

// The result points into the controller's own map, so it must not be kept longer than the
// controller.
const AnimState* AnimController::Find(int value) const {
    auto it = states.find(value);
    return it == states.end() ? nullptr : &it->second;
}

AnimController ReadAnimController(json::View root, const std::string& file) {
    Reader read{file};
    if (!root.IsObject()) {
        read.fail("", "expected an object {\"parameter\", \"states\"}");
    }
    read.onlyMembers(root, "", {"parameter", "states"});
    AnimController controller;
    controller.file = file;
    // Read before the states because the message about a badly named state quotes it.
    if (std::optional<json::View> parameter = root.Find("parameter")) {
        controller.parameter = read.text(*parameter, "/parameter");
    }
    json::View states = read.required(root, "", "states");
    if (!states.IsObject()) {
        read.fail("/states", "expected an object of states by parameter value: {\"0\": {...}}");
    }
    states.ForEachMember([&](std::string_view key, json::View value) {
        const std::string where = "/states/" + std::string(key);
        std::optional<int32_t> number = json::ParseInt(key);
        if (!number) {
            read.fail(where,
                      "a state is named by an integer value of \"" + controller.parameter + "\"");
        }
        AnimState state = read.state(value, where);
        state.value = *number;
        // Duplicates are judged by the parsed number, not the key's spelling. emplace keeps the
        // first state and reports false, which makes a repeat an error rather than a silent
        // replacement.
        if (!controller.states.emplace(*number, std::move(state)).second) {
            read.fail(where, Str("a second state for the value ", *number));
        }
    });
    return controller;
}

namespace AnimControllers {

const AnimController* Load(std::string_view resourcePath) {
    std::string key = Resources::AssetsRoot().string() + "|" + std::string(resourcePath);
    auto& controllers = cache().controllers;
    // A hit may hold null from an earlier failure; it is returned as it is, without another
    // attempt or log line.
    if (auto it = controllers.find(key); it != controllers.end()) {
        return it->second.get();
    }
    std::unique_ptr<AnimController> loaded;
    std::optional<std::filesystem::path> file = Resources::Resolve(resourcePath, {kExtension});
    if (!file) {
        Log::Error(Str("animation controller \"", resourcePath, "\" not found under ",
                       (Resources::AssetsRoot() / "Resources").string()));
    } else {
        try {
            loaded = loadFile(*file);
        } catch (const EngineError& e) {
            Log::Error(Str("animation controller \"", resourcePath, "\" is damaged: ", e.what()));
        }
    }
    // Taken before the move below, which leaves loaded empty.
    const AnimController* raw = loaded.get();
    controllers.emplace(std::move(key), std::move(loaded));
    return raw;
}

// Goes past the cache, so every listed file is read afresh and nothing is stored. A file adds at
// most one message, since reading stops at its first error.
std::vector<std::string> CheckAll() {
    std::vector<std::string> errors;
    for (const auto& file : Resources::ListFiles({kExtension})) {
        try {
            if (!loadFile(file)) {
                errors.push_back(file.string() + ": cannot be read");
            }
        } catch (const EngineError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

// Destroys the controllers, so pointers from Load must be dropped first. Remembered failures go as
// well, so the next Load tries those files again.
void Reset() {
    cache().controllers.clear();
}

}  // namespace AnimControllers
}  // namespace engine
