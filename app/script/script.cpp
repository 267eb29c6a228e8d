/*
 * Turns JSON script text into a Script and a Script back into JSON. ParseScript checks the header
 * fields, then gives each step to readStep, where readAction finds the step type that reads its
 * kind. ScriptToJson goes the other way, letting each step write its own fields. The templates
 * work from the alternatives of StepAction, whose order decides which type is asked first and how
 * kinds are listed.
 */
#include "app/script/script.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/script/json_out.h"
#include "app/script/step_reader.h"
#include "engine/core/error.h"
#include "engine/json/json.h"

namespace app {
namespace {

using engine::json::View;

// A type with its own Reads decides for itself, which is how WaitFrames and WaitSeconds can share
// "wait"; for the others, a match with a name in kKinds is enough.
template <typename T>
bool reads(std::string_view kind, const StepReader& in) {
    if constexpr (requires { T::Reads(kind, in); }) {
        return T::Reads(kind, in);
    } else {
        for (const StepKind& own : T::kKinds) {
            if (own.name == kind) {
                return true;
            }
        }
        return false;
    }
}

// The first step type in StepAction that reads `kind`.
template <size_t I = 0>
StepAction readAction(StepReader& in, std::string_view kind) {
    if constexpr (I < std::variant_size_v<StepAction>) {
        using T = std::variant_alternative_t<I, StepAction>;
        if (reads<T>(kind, in)) {
            return T::Read(in, kind);
        }
        return readAction<I + 1>(in, kind);
    } else {
        std::string names;
        for (const StepKindUsage& known : StepKinds()) {
            names += (names.empty() ? "" : ", ") + std::string(known.name);
        }
        // The recursion ends here once every alternative has declined. Nothing is returned after
        // this call, so the function relies on Fail not coming back.
        in.Fail("unknown step kind \"" + engine::json::Excerpt(kind) + "\" (" + names + ")");
    }
}

// Where the kind depends on the step's values, as with "damage" and "kill", the type supplies
// Kind(). Otherwise the first entry serves, also for SetValue, whose two entries are both "set".
template <typename T>
std::string_view kindOf(const T& step) {
    if constexpr (requires { step.Kind(); }) {
        return step.Kind();
    } else {
        return T::kKinds[0].name;
    }
}

template <typename T>
void addKinds(std::vector<StepKindUsage>& kinds) {
    for (const StepKind& own : T::kKinds) {
        auto known = std::find_if(kinds.begin(), kinds.end(),
                                  [&](const StepKindUsage& k) { return k.name == own.name; });
        if (known == kinds.end()) {
            kinds.push_back({own.name, {}});
            // push_back may move the elements and leaves the old end iterator invalid, so `known`
            // has to be taken again before it is used.
            known = kinds.end() - 1;
        }
        known->usage.push_back(own.usage);
    }
}

Step readStep(View value, int number) {
    StepReader in(value, number);
    if (!value.IsObject()) {
        in.Fail("must be an object with \"do\"");
    }
    std::optional<View> kind = value.Find("do");
    if (!kind || !kind->IsString()) {
        in.Fail("needs \"do\": the kind of step");
    }
    // The value is already in hand; this call makes the reader count "do" as taken, so that
    // RefuseUnread does not object to it.
    in.Require("do");
    in.SetKind(kind->AsString());
    Step step{number, readAction(in, kind->AsString())};
    // This has to come after readAction, because only then has the step type taken all the fields
    // it knows.
    in.RefuseUnread();
    return step;
}

[[noreturn]] void failScript(const std::string& source, const std::string& problem) {
    throw ScriptError(0, source + ": " + problem);
}

JsonOut stepToJson(const Step& step) {
    JsonOut out = JsonOut::Object();
    out.Add("do", JsonOut::Text(StepKindName(step.action)));
    std::visit([&](const auto& action) { action.Write(out); }, step.action);
    return out;
}

}  // namespace

ScriptError::ScriptError(int step, const std::string& what)
    : std::runtime_error(what), step_(step) {}

Script ParseScript(std::string_view text, const std::string& sourceName) {
    engine::json::Document document;
    try {
        document = engine::json::Document::Parse(text, sourceName);
    } catch (const engine::EngineError& e) {
        // Malformed JSON is rethrown as a ScriptError with step 0, so callers meet the same type
        // as for the other refusals.
        throw ScriptError(0, e.what());
    }
    View root = document.Root();
    if (!root.IsObject()) {
        failScript(sourceName, "a script is an object with \"steps\"");
    }
    Script script;
    root.ForEachMember([&](std::string_view key, View value) {
        if (key == "seed") {
            // The sign is checked before the cast to unsigned, where -1 would turn into
            // 18446744073709551615.
            if (!value.IsInteger() || value.AsInteger() < 0) {
                failScript(sourceName, "\"seed\" must be a whole number of at least 0");
            }
            script.seed = static_cast<uint64_t>(value.AsInteger());
        } else if (key == "scene") {
            if (!value.IsString() || value.AsString().empty()) {
                failScript(sourceName, "\"scene\" must name a scene");
            }
            script.scene = value.AsString();
        } else if (key == "assets" || key == "dataDir") {
            if (!value.IsString() || value.AsString().empty()) {
                failScript(sourceName, "\"" + std::string(key) + "\" must name a folder");
            }
            (key == "assets" ? script.assets : script.dataDir) = value.AsString();
        } else if (key == "frameTime") {
            // The first comparison is negated so that NaN, which fails every ordering test, is
            // refused as well.
            if (!value.IsNumber() || !(value.AsDouble() >= kMinFrameTime) ||
                value.AsDouble() > kMaxFrameTime) {
                failScript(sourceName, "\"frameTime\" must be a number from " +
                                           FormatBound(kMinFrameTime) + " to " +
                                           FormatBound(kMaxFrameTime));
            }
            script.frameTime = value.AsDouble();
        } else if (key == "prefs") {
            if (!value.IsObject()) {
                failScript(sourceName, "\"prefs\" must be an object of setting names");
            }
            value.ForEachMember([&](std::string_view name, View setting) {
                if (setting.IsNull()) {
                    // An empty optional records "clear this setting", which is different from
                    // storing 0. The return leaves only the lambda, so the remaining settings are
                    // still read.
                    script.prefs.emplace_back(std::string(name), std::nullopt);
                    return;
                }
                // The range is checked before narrowing: 2147483648 is refused here and does not
                // wrap to a negative setting.
                if (!setting.IsInteger() ||
                    setting.AsInteger() < std::numeric_limits<int32_t>::min() ||
                    setting.AsInteger() > std::numeric_limits<int32_t>::max()) {
                    failScript(sourceName, "\"prefs\": \"" + engine::json::Excerpt(name) +
                                               "\" must be a whole number (32 bits) or null");
                }
                script.prefs.emplace_back(std::string(name),
                                          static_cast<int32_t>(setting.AsInteger()));
            });
        } else if (key != "steps") {
            failScript(sourceName, "unknown field \"" + engine::json::Excerpt(key) + "\"");
        }
    });
    std::optional<View> steps = root.Find("steps");
    if (!steps || !steps->IsArray()) {
        failScript(sourceName, "\"steps\" must be a list of steps");
    }
    for (size_t i = 0; i < steps->Size(); ++i) {
        script.steps.push_back(readStep((*steps)[i], static_cast<int>(i) + 1));
    }
    return script;
}

JsonOut ScriptToJson(const Script& script) {
    JsonOut out = JsonOut::Object();
    if (script.seed) {
        out.Add("seed", JsonOut::Int(static_cast<int64_t>(*script.seed)));
    }
    if (!script.scene.empty()) {
        out.Add("scene", JsonOut::Text(script.scene));
    }
    if (!script.assets.empty()) {
        out.Add("assets", JsonOut::Text(script.assets));
    }
    if (!script.dataDir.empty()) {
        out.Add("dataDir", JsonOut::Text(script.dataDir));
    }
    // Only a frame time equal to the default is left out. ExactDouble matters here: Fixed would
    // write 1/120 as 0.0083, and a replay would run on different frames.
    if (script.frameTime != kScriptFrameTime) {
        out.Add("frameTime", JsonOut::ExactDouble(script.frameTime));
    }
    JsonOut prefs = JsonOut::Object();
    for (const auto& [name, value] : script.prefs) {
        prefs.Add(name, value ? JsonOut::Int(*value) : JsonOut::Null());
    }
    out.Add("prefs", std::move(prefs));
    JsonOut steps = JsonOut::Array();
    for (const Step& step : script.steps) {
        steps.Add(stepToJson(step));
    }
    // Written even when empty, since ParseScript refuses a script without a "steps" list.
    out.Add("steps", std::move(steps));
    return out;
}

std::string_view StepKindName(const StepAction& action) {
    return std::visit([](const auto& step) { return kindOf(step); }, action);
}

std::vector<StepKindUsage> StepKinds() {
    std::vector<StepKindUsage> kinds;
    // The lambda exists to name the indices of StepAction's alternatives. The comma fold calls
    // addKinds for them from left to right, which keeps the list in the variant's order.
    [&]<size_t... I>(std::index_sequence<I...>) {
        (addKinds<std::variant_alternative_t<I, StepAction>>(kinds), ...);
    }
    (std::make_index_sequence<std::variant_size_v<StepAction>>());
    return kinds;
}

// Only Reward is tested, here and in AdAnswerMethod, so a further AdKind would get the
// interstitial names until both are extended.
std::string_view AdCallMethod(AdKind ad) {
    return ad == AdKind::Reward ? "ShowRewardVideo" : "ShowInterstitialVideo";
}

std::string_view AdAnswerMethod(AdKind ad) {
    return ad == AdKind::Reward ? "OnRewardVideoFinish" : "OnInterstitialFinish";
}

}  // namespace app
